#pragma once
// The tile size panel's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2KichThuocNames {
inline constexpr const char StatusText[] = "StatusText";
inline constexpr const char SelectionInfoText[] = "SelectionInfoText";
inline constexpr const char SpacingTextBox[] = "SpacingTextBox";
inline constexpr const char TileSizeXTextBox[] = "TileSizeXTextBox";
inline constexpr const char TileSizeYTextBox[] = "TileSizeYTextBox";
inline constexpr const char StaggerFactorTextBox[] = "StaggerFactorTextBox";
inline constexpr const char MaxSurfaceHeightTextBox[] = "MaxSurfaceHeightTextBox";
inline constexpr const char TuongButton[] = "TuongButton";
inline constexpr const char SanButton[] = "SanButton";
inline constexpr const char StraightPatternButton[] = "StraightPatternButton";
inline constexpr const char HorizontalStaggerButton[] = "HorizontalStaggerButton";
inline constexpr const char VerticalStaggerButton[] = "VerticalStaggerButton";
inline constexpr const char HerringbonePatternButton[] = "HerringbonePatternButton";
inline constexpr const char Herringbone45PatternButton[] = "Herringbone45PatternButton";
inline constexpr const char ApplyButton[] = "ApplyButton";
inline constexpr const char DeleteButton[] = "DeleteButton";
inline constexpr const char CloseButton[] = "CloseButton";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    StatusText, SelectionInfoText, SpacingTextBox, TileSizeXTextBox, TileSizeYTextBox, StaggerFactorTextBox,
    MaxSurfaceHeightTextBox, TuongButton, SanButton, StraightPatternButton, HorizontalStaggerButton,
    VerticalStaggerButton, HerringbonePatternButton, Herringbone45PatternButton, ApplyButton, DeleteButton,
    CloseButton};
}  // namespace Dunivo2KichThuocNames
