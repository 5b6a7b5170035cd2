#pragma once
// The paint panel's child names, shared by its tree builder, its binding and the tests.
#include "Dunivo2/finishes/Dunivo2FinishPanelNames.h"
#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"

namespace Dunivo2SonNames {
using namespace Dunivo2FinishNames;
inline constexpr const char ApplyStatusText[] = "SonApplyStatusText";
inline constexpr const char SolidColorPanel[] = "SolidColorPanel";
inline constexpr const char MauPicker[] = "MauPicker";
inline constexpr const char TargetPaintButton[] = "btn_Dich_Son";
inline constexpr const char TargetRonButton[] = "btn_Dich_Ron";
inline constexpr const char UseColorButton[] = "btn_DungMau";
inline constexpr const char UseImageButton[] = "btn_DungAnh";
inline constexpr const char ColorSourceRow[] = "ColorSourceRow";
inline constexpr const char NormalEffectRow[] = "SonNormalRow";
inline constexpr const char SpecMetalPanel[] = "SonSpecMetalPanel";
inline constexpr const char ImageColorPanel[] = "ImageColorPanel";
inline constexpr const char PickPaintImageButton[] = "btn_ChonAnhMau";
inline constexpr const char ClearPaintImageButton[] = "btn_XoaAnhMau";
inline constexpr const char PaintImagePreview[] = "PaintImagePreview";
inline constexpr const char TextureRepeatSlider[] = "slider_TextureRepeat";
inline constexpr const char TextureRepeatValueText[] = "TextureRepeatValueText";
// The surface filter buttons are this prefix followed by "CaHai", "Tuong" and "San".
inline constexpr const char SurfaceFilterPrefix[] = "btn_Son_";
inline constexpr const char ApplyBothSurfacesButton[] = "btn_Son_CaHai";
inline constexpr const char ApplyWallOnlyButton[] = "btn_Son_Tuong";
inline constexpr const char ApplyFloorOnlyButton[] = "btn_Son_San";
inline constexpr const char ResetButton[] = "btn_KhoiPhuc";
using Dunivo2FrameNames::MenuBorder;
using Dunivo2FrameNames::TitleDragBarBorder;

// Only a designer tree may supply these; the code-built tree picks colour with MauPicker instead.
inline constexpr const char ColorSwatchBorder[] = "ColorSwatchBorder";
inline constexpr const char RedSlider[] = "slider_Red";
inline constexpr const char GreenSlider[] = "slider_Green";
inline constexpr const char BlueSlider[] = "slider_Blue";
inline constexpr const char RedValueText[] = "RedValueText";
inline constexpr const char GreenValueText[] = "GreenValueText";
inline constexpr const char BlueValueText[] = "BlueValueText";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    ApplyStatusText, DefaultTabButton, CustomTabButton, DefaultFinishPanel, CustomSettingsPanel, MenBongButton,
    MenMattButton, MenSugarButton, PickNormalButton, NormalPreviewImage, SolidColorPanel, MauPicker,
    TargetPaintButton, TargetRonButton, UseColorButton, UseImageButton, ColorSourceRow, NormalEffectRow,
    SpecMetalPanel, ImageColorPanel, PickPaintImageButton, ClearPaintImageButton, PaintImagePreview,
    TextureRepeatSlider, TextureRepeatValueText, ApplyBothSurfacesButton, ApplyWallOnlyButton,
    ApplyFloorOnlyButton, ApplyButton, ResetButton, CloseButton, TitleDragBarBorder, MenuBorder, RoughnessSlider,
    GlossinessSlider, SpecularSlider, MetallicSlider, RoughnessValueText, GlossinessValueText, SpecularValueText,
    MetallicValueText};
}  // namespace Dunivo2SonNames
