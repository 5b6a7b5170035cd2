#pragma once
// The colour picker's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2ColorPickerNames {
inline constexpr const char Root[] = "PickerRoot";
inline constexpr const char SvImage[] = "PickerSvImage";
inline constexpr const char HueImage[] = "PickerHueImage";
inline constexpr const char SwatchBorder[] = "PickerSwatch";
inline constexpr const char HexInput[] = "PickerHexInput";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {SvImage, HueImage, SwatchBorder, HexInput};
}  // namespace Dunivo2ColorPickerNames
