#pragma once
// The quality panel's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2ChatLuongNames {
inline constexpr const char StatusText[] = "StatusText";
inline constexpr const char ThapButton[] = "ThapButton";
inline constexpr const char CaoButton[] = "CaoButton";
inline constexpr const char EpicButton[] = "EpicButton";
inline constexpr const char CinematicButton[] = "CinematicButton";
inline constexpr const char CloseButton[] = "CloseButton";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    StatusText, ThapButton, CaoButton, EpicButton, CinematicButton, CloseButton};
}  // namespace Dunivo2ChatLuongNames
