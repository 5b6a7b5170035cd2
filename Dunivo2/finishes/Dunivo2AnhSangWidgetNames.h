#pragma once
// The lighting panel's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2AnhSangNames {
inline constexpr const char TabSunButton[] = "TabSunButton";
inline constexpr const char TabLightButton[] = "TabLightButton";
inline constexpr const char TabSunBox[] = "TabSunBox";
inline constexpr const char TabLightBox[] = "TabLightBox";
inline constexpr const char SolarTimeSlider[] = "SolarTimeSlider";
inline constexpr const char SolarTimeValue[] = "SolarTimeValue";
inline constexpr const char NorthOffsetSlider[] = "NorthOffsetSlider";
inline constexpr const char NorthOffsetValue[] = "NorthOffsetValue";
inline constexpr const char SunIntensitySlider[] = "SunIntensitySlider";
inline constexpr const char SunIntensityValue[] = "SunIntensityValue";
inline constexpr const char SunTempSlider[] = "SunTempSlider";
inline constexpr const char SunTempValue[] = "SunTempValue";
inline constexpr const char SkyLightSlider[] = "SkyLightSlider";
inline constexpr const char SkyLightValue[] = "SkyLightValue";
inline constexpr const char FogSlider[] = "FogSlider";
inline constexpr const char FogValue[] = "FogValue";
inline constexpr const char RoleCombo[] = "RoleCombo";
inline constexpr const char GroupIntensitySlider[] = "GroupIntensitySlider";
inline constexpr const char GroupIntensityValue[] = "GroupIntensityValue";
inline constexpr const char GroupTempSlider[] = "GroupTempSlider";
inline constexpr const char GroupTempValue[] = "GroupTempValue";
inline constexpr const char GroupRadiusSlider[] = "GroupRadiusSlider";
inline constexpr const char GroupRadiusValue[] = "GroupRadiusValue";
inline constexpr const char GroupShadowButton[] = "GroupShadowButton";
inline constexpr const char GroupEnabledButton[] = "GroupEnabledButton";
inline constexpr const char RestoreButton[] = "RestoreButton";
inline constexpr const char CloseButton[] = "CloseButton";
inline constexpr const char StatusText[] = "StatusText";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    TabSunButton, TabLightButton, TabSunBox, TabLightBox, SolarTimeSlider, SolarTimeValue, NorthOffsetSlider,
    NorthOffsetValue, SunIntensitySlider, SunIntensityValue, SunTempSlider, SunTempValue, SkyLightSlider,
    SkyLightValue, FogSlider, FogValue, RoleCombo, GroupIntensitySlider, GroupIntensityValue, GroupTempSlider,
    GroupTempValue, GroupRadiusSlider, GroupRadiusValue, GroupShadowButton, GroupEnabledButton, RestoreButton,
    CloseButton, StatusText};
}  // namespace Dunivo2AnhSangNames
