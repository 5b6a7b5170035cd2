#pragma once
// The render panel's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2RenderNames {
inline constexpr const char PanelSizeBox[] = "PanelSize";
inline constexpr const char ResFhdButton[] = "ResFhdButton";
inline constexpr const char Res2kButton[] = "Res2kButton";
inline constexpr const char Res4kButton[] = "Res4kButton";
inline constexpr const char Res8kButton[] = "Res8kButton";
inline constexpr const char FileNameInput[] = "FileNameInput";
inline constexpr const char SaveDirText[] = "SaveDirText";
inline constexpr const char PickFolderButton[] = "PickFolderButton";
inline constexpr const char MaterialIdButton[] = "MaterialIdButton";
inline constexpr const char TabBasicButton[] = "TabBasicButton";
inline constexpr const char TabAdvancedButton[] = "TabAdvancedButton";
inline constexpr const char TabBasicBox[] = "TabBasicBox";
inline constexpr const char TabAdvancedBox[] = "TabAdvancedBox";
inline constexpr const char PresetFastButton[] = "PresetFastButton";
inline constexpr const char PresetMediumButton[] = "PresetMediumButton";
inline constexpr const char PresetHighButton[] = "PresetHighButton";
inline constexpr const char SpatialInput[] = "SpatialInput";
inline constexpr const char TemporalInput[] = "TemporalInput";
inline constexpr const char WarmUpInput[] = "WarmUpInput";
inline constexpr const char ExposureBiasInput[] = "ExposureBiasInput";
inline constexpr const char ExposureModeButton[] = "ExposureModeButton";
inline constexpr const char FogButton[] = "FogButton";
inline constexpr const char LookButton[] = "LookButton";
inline constexpr const char PathTracerButton[] = "PathTracerButton";
inline constexpr const char RenderImageButton[] = "RenderImageButton";
inline constexpr const char Render360Button[] = "Render360Button";
inline constexpr const char CloseButton[] = "CloseButton";
inline constexpr const char RenderProgressBar[] = "RenderProgressBar";
inline constexpr const char StatusText[] = "StatusText";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    PanelSizeBox, ResFhdButton, Res2kButton, Res4kButton, Res8kButton, FileNameInput, SaveDirText, PickFolderButton,
    MaterialIdButton, TabBasicButton, TabAdvancedButton, TabBasicBox, TabAdvancedBox, PresetFastButton,
    PresetMediumButton, PresetHighButton, SpatialInput, TemporalInput, WarmUpInput, ExposureBiasInput,
    ExposureModeButton, FogButton, LookButton, PathTracerButton, RenderImageButton, Render360Button, CloseButton,
    RenderProgressBar, StatusText};
}  // namespace Dunivo2RenderNames
