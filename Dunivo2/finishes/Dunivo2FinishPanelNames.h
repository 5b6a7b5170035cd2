#pragma once
// The child names the glaze and paint panels' trees share; each panel's own table
// (Dunivo2BeMatWidgetNames.h, Dunivo2SonWidgetNames.h) takes them in.
namespace Dunivo2FinishNames {
inline constexpr const char DefaultTabButton[] = "DefaultTabButton";
inline constexpr const char CustomTabButton[] = "CustomTabButton";
inline constexpr const char DefaultFinishPanel[] = "DefaultFinishPanel";
inline constexpr const char CustomSettingsPanel[] = "CustomSettingsPanel";
inline constexpr const char MenBongButton[] = "btn_MenBong";
inline constexpr const char MenMattButton[] = "btn_MenMatt";
inline constexpr const char MenSugarButton[] = "btn_MenSugar";
inline constexpr const char PickNormalButton[] = "btn_ChonNormal";
inline constexpr const char NormalPreviewImage[] = "NormalPreviewImage";
inline constexpr const char ApplyButton[] = "btn_ApDung";
inline constexpr const char CloseButton[] = "btn_Dong";
inline constexpr const char RoughnessSlider[] = "slider_Roughness";
inline constexpr const char GlossinessSlider[] = "slider_Glossiness";
inline constexpr const char SpecularSlider[] = "slider_Specular";
inline constexpr const char MetallicSlider[] = "slider_Metallic";
inline constexpr const char RoughnessValueText[] = "RoughnessValueText";
inline constexpr const char GlossinessValueText[] = "GlossinessValueText";
inline constexpr const char SpecularValueText[] = "SpecularValueText";
inline constexpr const char MetallicValueText[] = "MetallicValueText";
}  // namespace Dunivo2FinishNames
