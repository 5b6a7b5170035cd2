#pragma once
// The glaze panel's child names, shared by its tree builder, its binding and the tests.
#include "Dunivo2/finishes/Dunivo2FinishPanelNames.h"

namespace Dunivo2BeMatNames {
using namespace Dunivo2FinishNames;
inline constexpr const char ApplyStatusText[] = "BeMatApplyStatusText";
inline constexpr const char CeramicButton[] = "btn_Ceramic";
inline constexpr const char PorcelainButton[] = "btn_Porcelain";
inline constexpr const char MenBongKiengButton[] = "btn_MenBongKieng";
// The surface filter buttons are this prefix followed by "CaHai", "Tuong" and "San".
inline constexpr const char SurfaceFilterPrefix[] = "btn_BeMat_";
inline constexpr const char ApplyBothSurfacesButton[] = "btn_BeMat_CaHai";
inline constexpr const char ApplyWallOnlyButton[] = "btn_BeMat_Tuong";
inline constexpr const char ApplyFloorOnlyButton[] = "btn_BeMat_San";

// Only a designer tree may supply these; the code-built tree has no normal-map pick and no tile scope.
inline constexpr const char ApplyEntireSurfaceButton[] = "btn_BeMat_CaMat";
inline constexpr const char ApplySelectedTilesButton[] = "btn_BeMat_DaChon";
inline constexpr const char SingleSelectButton[] = "btn_BeMat_ChonVien";
inline constexpr const char RowSelectButton[] = "btn_BeMat_ChonHang";
inline constexpr const char ColumnSelectButton[] = "btn_BeMat_ChonCot";
inline constexpr const char SelectionModeRow[] = "BeMatSelectionModeRow";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    ApplyStatusText, DefaultTabButton, CustomTabButton, DefaultFinishPanel, CustomSettingsPanel, CeramicButton,
    PorcelainButton, MenBongKiengButton, MenBongButton, MenMattButton, MenSugarButton, RoughnessSlider,
    GlossinessSlider, SpecularSlider, MetallicSlider, RoughnessValueText, GlossinessValueText, SpecularValueText,
    MetallicValueText, ApplyBothSurfacesButton, ApplyWallOnlyButton, ApplyFloorOnlyButton, ApplyButton, CloseButton};
}  // namespace Dunivo2BeMatNames
