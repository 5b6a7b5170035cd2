#pragma once
// The camera panel's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2CameraNames {
inline constexpr const char FovSlider[] = "FovSlider";
inline constexpr const char FovValue[] = "FovValue";
inline constexpr const char MoveSpeedSlider[] = "MoveSpeedSlider";
inline constexpr const char MoveSpeedValue[] = "MoveSpeedValue";
inline constexpr const char ZoomSlider[] = "ZoomSlider";
inline constexpr const char ZoomValue[] = "ZoomValue";
inline constexpr const char NearClipSlider[] = "NearClipSlider";
inline constexpr const char NearClipValue[] = "NearClipValue";
inline constexpr const char FarClipSlider[] = "FarClipSlider";
inline constexpr const char FarClipValue[] = "FarClipValue";
inline constexpr const char OrthoWidthSlider[] = "OrthoWidthSlider";
inline constexpr const char OrthoWidthValue[] = "OrthoWidthValue";
inline constexpr const char PitchMinSlider[] = "PitchMinSlider";
inline constexpr const char PitchMinValue[] = "PitchMinValue";
inline constexpr const char PitchMaxSlider[] = "PitchMaxSlider";
inline constexpr const char PitchMaxValue[] = "PitchMaxValue";
inline constexpr const char PerspectiveButton[] = "PerspectiveButton";
inline constexpr const char OrthoButton[] = "OrthoButton";
inline constexpr const char ResetButton[] = "ResetButton";
inline constexpr const char CloseButton[] = "CloseButton";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    FovSlider, FovValue, MoveSpeedSlider, MoveSpeedValue, ZoomSlider, ZoomValue, NearClipSlider, NearClipValue,
    FarClipSlider, FarClipValue, OrthoWidthSlider, OrthoWidthValue, PitchMinSlider, PitchMinValue, PitchMaxSlider,
    PitchMaxValue, PerspectiveButton, OrthoButton, ResetButton, CloseButton};
}  // namespace Dunivo2CameraNames
