#pragma once
// The tile-image replacement panel's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2ChonMauThayTheNames {
inline constexpr const char HelpText[] = "HelpText";
inline constexpr const char StatusText[] = "StatusText";
inline constexpr const char PreviewImage[] = "PreviewImage";
inline constexpr const char SingleFaceTabButton[] = "SingleFaceTabButton";
inline constexpr const char MultiFaceTabButton[] = "MultiFaceTabButton";
inline constexpr const char SetBasedTabButton[] = "SetBasedTabButton";
inline constexpr const char SingleFacePanel[] = "SingleFacePanel";
inline constexpr const char MultiFacePanel[] = "MultiFacePanel";
inline constexpr const char SetBasedPanel[] = "SetBasedPanel";
inline constexpr const char MultiFacePrimaryPreview[] = "MultiFacePrimaryPreview";
inline constexpr const char MultiFacePrevButton[] = "MultiFacePrevButton";
inline constexpr const char MultiFaceNextButton[] = "MultiFaceNextButton";
inline constexpr const char EditMultiFaceButton[] = "EditMultiFaceButton";
inline constexpr const char MultiFaceStatusText[] = "MultiFaceStatusText";
inline constexpr const char SetPrimaryPreview[] = "SetPrimaryPreview";
inline constexpr const char SetPrevButton[] = "SetPrevButton";
inline constexpr const char SetNextButton[] = "SetNextButton";
inline constexpr const char EditSetButton[] = "EditSetButton";
inline constexpr const char SetStatusText[] = "SetStatusText";
inline constexpr const char SetRowCountInput[] = "SetRowCountInput";
inline constexpr const char PickImageButton[] = "btn_chonmauthay";
inline constexpr const char EditImageButton[] = "btn_chinhsuaanh";
inline constexpr const char Ghep2x2ToggleButton[] = "Ghep2x2ToggleButton";
inline constexpr const char PickMultiImagesButton[] = "PickMultiImagesButton";
inline constexpr const char ClearMultiImagesButton[] = "ClearMultiImagesButton";
inline constexpr const char SequentialOrderButton[] = "SequentialOrderButton";
inline constexpr const char RandomOrderButton[] = "RandomOrderButton";
inline constexpr const char PickSetImageButton[] = "PickSetImageButton";
inline constexpr const char ClearSetButton[] = "ClearSetButton";
inline constexpr const char ApplyBothSurfacesButton[] = "ApplyBothSurfacesButton";
inline constexpr const char ApplyWallOnlyButton[] = "ApplyWallOnlyButton";
inline constexpr const char ApplyFloorOnlyButton[] = "ApplyFloorOnlyButton";
inline constexpr const char ApplyButton[] = "btn_apdung";
inline constexpr const char CloseButton[] = "btn_dong";
inline constexpr const char KhuonChayButton[] = "btn_KhuonChay";
inline constexpr const char XoaKhuonChayButton[] = "btn_XoaKhuonChay";
inline constexpr const char KhuonChayPreviewImage[] = "KhuonChayPreviewImage";
inline constexpr const char DoNoiSlider[] = "slider_DoNoiKhuonChay";
inline constexpr const char DoNoiValueText[] = "DoNoiKhuonChayValueText";
inline constexpr const char RMapButton[] = "btn_RMap";
inline constexpr const char XoaRMapButton[] = "btn_XoaRMap";
inline constexpr const char RMapPreviewImage[] = "RMapPreviewImage";

// Only a designer tree may supply these; the code-built tree has none of them.
inline constexpr const char SingleSelectButton[] = "btn_ChonVien";
inline constexpr const char RowSelectButton[] = "btn_ChonHang";
inline constexpr const char ColumnSelectButton[] = "btn_ChonCot";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    HelpText, StatusText, PreviewImage, SingleFaceTabButton, MultiFaceTabButton, SetBasedTabButton, SingleFacePanel,
    MultiFacePanel, SetBasedPanel, MultiFacePrimaryPreview, MultiFacePrevButton, MultiFaceNextButton,
    EditMultiFaceButton, MultiFaceStatusText, SetPrimaryPreview, SetPrevButton, SetNextButton, EditSetButton,
    SetStatusText, SetRowCountInput, PickImageButton, EditImageButton, Ghep2x2ToggleButton, PickMultiImagesButton,
    ClearMultiImagesButton, SequentialOrderButton, RandomOrderButton, PickSetImageButton, ClearSetButton,
    ApplyBothSurfacesButton, ApplyWallOnlyButton, ApplyFloorOnlyButton, ApplyButton, CloseButton, KhuonChayButton,
    XoaKhuonChayButton, KhuonChayPreviewImage, DoNoiSlider, DoNoiValueText, RMapButton, XoaRMapButton,
    RMapPreviewImage};
}  // namespace Dunivo2ChonMauThayTheNames
