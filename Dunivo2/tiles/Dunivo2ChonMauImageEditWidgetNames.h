#pragma once
// The image editor's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2ChonMauImageEditNames {
inline constexpr const char EditPreviewImage[] = "EditPreviewImage";
inline constexpr const char EditStatusText[] = "EditStatusText";
inline constexpr const char CropLeftInput[] = "CropLeftInput";
inline constexpr const char CropRightInput[] = "CropRightInput";
inline constexpr const char CropTopInput[] = "CropTopInput";
inline constexpr const char CropBottomInput[] = "CropBottomInput";
inline constexpr const char TabLightButton[] = "TabLightButton";
inline constexpr const char TabColorButton[] = "TabColorButton";
inline constexpr const char TabCropButton[] = "TabCropButton";
inline constexpr const char TabLightBox[] = "TabLightBox";
inline constexpr const char TabColorBox[] = "TabColorBox";
inline constexpr const char TabCropBox[] = "TabCropBox";
inline constexpr const char EvenLightSlider[] = "EvenLightSlider";
inline constexpr const char EvenLightInput[] = "EvenLightInput";
inline constexpr const char ContrastSlider[] = "ContrastSlider";
inline constexpr const char ContrastValue[] = "ContrastValue";
inline constexpr const char AutoWhiteBalanceButton[] = "AutoWhiteBalanceButton";
inline constexpr const char TemperatureSlider[] = "TemperatureSlider";
inline constexpr const char TemperatureValue[] = "TemperatureValue";
inline constexpr const char TintSlider[] = "TintSlider";
inline constexpr const char TintValue[] = "TintValue";
inline constexpr const char SaturationSlider[] = "SaturationSlider";
inline constexpr const char SaturationValue[] = "SaturationValue";
inline constexpr const char RotateButton[] = "RotateButton";
inline constexpr const char ApplyCropButton[] = "ApplyCropButton";
inline constexpr const char CropTileRatioButton[] = "CropTileRatioButton";
inline constexpr const char ResetButton[] = "ResetButton";
inline constexpr const char ConfirmButton[] = "ConfirmButton";
inline constexpr const char CancelButton[] = "CancelButton";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    EditPreviewImage, EditStatusText, CropLeftInput, CropRightInput, CropTopInput, CropBottomInput, TabLightButton,
    TabColorButton, TabCropButton, TabLightBox, TabColorBox, TabCropBox, EvenLightSlider, EvenLightInput,
    ContrastSlider, ContrastValue, AutoWhiteBalanceButton, TemperatureSlider, TemperatureValue, TintSlider, TintValue,
    SaturationSlider, SaturationValue, RotateButton, ApplyCropButton, CropTileRatioButton, ResetButton, ConfirmButton,
    CancelButton};
}  // namespace Dunivo2ChonMauImageEditNames
