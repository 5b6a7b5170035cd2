#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"

#include <algorithm>
#include <initializer_list>

#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"

// Handlers are bound by name as strings in BindHandlers, so each needs registering here as well. A
// new handler takes a line in this list and a binding there; a misspelt string is not caught by
// the compiler.
#define D2_CHONMAU_HANDLER(Name) D2_REGISTER_FUNCTION(UDunivo2ChonMauThayTheWidget, Name)
D2_CHONMAU_HANDLER(HandleSingleFaceTabClicked);
D2_CHONMAU_HANDLER(HandleMultiFaceTabClicked);
D2_CHONMAU_HANDLER(HandleSetBasedTabClicked);
D2_CHONMAU_HANDLER(HandleSingleSelectClicked);
D2_CHONMAU_HANDLER(HandleRowSelectClicked);
D2_CHONMAU_HANDLER(HandleColumnSelectClicked);
D2_CHONMAU_HANDLER(HandleSequentialOrderClicked);
D2_CHONMAU_HANDLER(HandleRandomOrderClicked);
D2_CHONMAU_HANDLER(HandleApplyBothSurfacesClicked);
D2_CHONMAU_HANDLER(HandleApplyWallOnlyClicked);
D2_CHONMAU_HANDLER(HandleApplyFloorOnlyClicked);
D2_CHONMAU_HANDLER(HandleGhep2x2ToggleClicked);
D2_CHONMAU_HANDLER(HandlePickImageClicked);
D2_CHONMAU_HANDLER(HandlePickMultiImagesClicked);
D2_CHONMAU_HANDLER(HandlePickSetImagesClicked);
D2_CHONMAU_HANDLER(HandleClearMultiImagesClicked);
D2_CHONMAU_HANDLER(HandleClearSetClicked);
D2_CHONMAU_HANDLER(HandleMultiFacePrevClicked);
D2_CHONMAU_HANDLER(HandleMultiFaceNextClicked);
D2_CHONMAU_HANDLER(HandleSetPrevClicked);
D2_CHONMAU_HANDLER(HandleSetNextClicked);
D2_CHONMAU_HANDLER(HandleEditImageClicked);
D2_CHONMAU_HANDLER(HandleEditMultiFaceClicked);
D2_CHONMAU_HANDLER(HandleEditSetClicked);
D2_CHONMAU_HANDLER(HandleKhuonChayClicked);
D2_CHONMAU_HANDLER(HandleXoaKhuonChayClicked);
D2_CHONMAU_HANDLER(HandleRMapClicked);
D2_CHONMAU_HANDLER(HandleXoaRMapClicked);
D2_CHONMAU_HANDLER(HandleDoNoiChanged);
D2_CHONMAU_HANDLER(HandleSetRowCountInputCommitted);
D2_CHONMAU_HANDLER(HandleApplyClicked);
D2_CHONMAU_HANDLER(HandleCloseClicked);
D2_CHONMAU_HANDLER(HandleStubActionClicked);
#undef D2_CHONMAU_HANDLER

namespace {
constexpr const char* NoControllerText = "Không tìm thấy PlayerController";
const FLinearColor StatusNormalColor{0.75f, 0.85f, 0.95f, 1.f};
const FLinearColor MapShownTint{1.f, 1.f, 1.f, 1.f};
// Darkens the thumbnail while no map is set, so an empty slot looks different from a loaded map,
// which is drawn untinted.
const FLinearColor MapEmptyTint{0.15f, 0.15f, 0.15f, 1.f};

// Accepts a null widget, so callers need not check that a control was found. Collapsed also gives
// up the widget's space, which lets the shown tab panel move up into the place of the others.
void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}
void SetEnabled(UWidget* Widget, bool bEnabled) {
  if (Widget) Widget->SetIsEnabled(bEnabled);
}
void ShowTexture(UImage* Image, UTexture2D* Texture) {
  if (!Image) return;
  if (Texture) {
    Image->SetBrushFromTexture(Texture, true);
  } else {
    // A blank brush replaces the old one; without it a removed image would stay visible in its
    // preview.
    Image->SetBrush(FSlateBrush());
  }
}
}  // namespace

// Reads a whole number from the start of the text and ignores what follows: " 12 rows" gives 12,
// "-3" gives -3, and text with no leading digits gives 0. It never fails, so callers that need at
// least 1 raise the result themselves.
int32 UDunivo2ChonMauThayTheWidget::ParseLeadingInteger(const FString& Text) {
  const FString Trimmed = Str::Trim(Text);
  size_t I = 0;
  bool bNegative = false;
  // The increment steps past either sign, but only '-' sets the flag, so "+5" reads as 5.
  if (I < Trimmed.size() && (Trimmed[I] == '+' || Trimmed[I] == '-')) bNegative = Trimmed[I++] == '-';
  int64 Value = 0;
  for (; I < Trimmed.size() && Trimmed[I] >= '0' && Trimmed[I] <= '9'; ++I) {
    // Capping at 2^31 after each digit keeps a long run of digits from overflowing: 99999999999
    // stops at 2147483648 and stays there.
    Value = std::min<int64>(Value * 10 + (Trimmed[I] - '0'), int64(1) << 31);
  }
  // The cap is one above the largest int32 because the negative side reaches one further. After
  // the sign, -2147483648 fits as it is, while +2147483648 is clamped to 2147483647.
  if (bNegative) Value = -Value;
  return int32(std::clamp<int64>(Value, INT32_MIN, INT32_MAX));
}

void UDunivo2ChonMauThayTheWidget::OnPanelConstructed() {
  SetActionButtonsEnabled(false);
  RefreshToggleStyles();
  ShowTabPanels();
  SetStatus("Chọn viên/hàng trên gạch, chọn ảnh rồi Áp dụng.", false);
  // Hosted, the workspace's host box fits and scrolls it.
  if (!bHostedMode) FitToViewport({.ReserveAtLeast = 96.f, .WidthSizeBox = "PanelSize"});
}

void UDunivo2ChonMauThayTheWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {SingleFaceTabButton, "HandleSingleFaceTabClicked"},
      {MultiFaceTabButton, "HandleMultiFaceTabClicked"},
      {SetBasedTabButton, "HandleSetBasedTabClicked"},
      {SingleSelectButton, "HandleSingleSelectClicked"},
      {RowSelectButton, "HandleRowSelectClicked"},
      {ColumnSelectButton, "HandleColumnSelectClicked"},
      {SequentialOrderButton, "HandleSequentialOrderClicked"},
      {RandomOrderButton, "HandleRandomOrderClicked"},
      {ApplyBothSurfacesButton, "HandleApplyBothSurfacesClicked"},
      {ApplyWallOnlyButton, "HandleApplyWallOnlyClicked"},
      {ApplyFloorOnlyButton, "HandleApplyFloorOnlyClicked"},
      {Ghep2x2ToggleButton, "HandleGhep2x2ToggleClicked"},
      {PickImageButton, "HandlePickImageClicked"},
      {PickMultiImagesButton, "HandlePickMultiImagesClicked"},
      {PickSetImageButton, "HandlePickSetImagesClicked"},
      {ClearMultiImagesButton, "HandleClearMultiImagesClicked"},
      {ClearSetButton, "HandleClearSetClicked"},
      {MultiFacePrevButton, "HandleMultiFacePrevClicked"},
      {MultiFaceNextButton, "HandleMultiFaceNextClicked"},
      {SetPrevButton, "HandleSetPrevClicked"},
      {SetNextButton, "HandleSetNextClicked"},
      {EditImageButton, "HandleEditImageClicked"},
      {EditMultiFaceButton, "HandleEditMultiFaceClicked"},
      {EditSetButton, "HandleEditSetClicked"},
      {KhuonChayButton, "HandleKhuonChayClicked"},
      {XoaKhuonChayButton, "HandleXoaKhuonChayClicked"},
      {RMapButton, "HandleRMapClicked"},
      {XoaRMapButton, "HandleXoaRMapClicked"},
      {ApplyButton, "HandleApplyClicked"},
      {CloseButton, "HandleCloseClicked"},
  });
  if (DoNoiSlider) DoNoiSlider->OnValueChanged.AddUnique(this, "HandleDoNoiChanged");
  if (SetRowCountInput) SetRowCountInput->OnTextCommitted.AddUnique(this, "HandleSetRowCountInputCommitted");
}

// Sends the mode the panel already shows, so both sides agree from the start. Nothing is redrawn
// here; that takes a call to RefreshFromController.
void UDunivo2ChonMauThayTheWidget::BindController(ADunivo2PlayerController* Controller) {
  OwnerController = Controller;
  if (Controller) Controller->SetChonMauSelectionMode(uint8(TileSelectionMode));
}

// Derives every toggle's look from the panel's own fields and asks the controller nothing, so it
// works before one is bound. Any code that changes one of these fields must call it, or the old
// button stays highlighted.
void UDunivo2ChonMauThayTheWidget::RefreshToggleStyles() {
  using Dunivo2Ui::ApplyToggleButtonStyle;
  ApplyToggleButtonStyle(SingleFaceTabButton.Get(), CurrentTab == EDunivo2ChonMauTab::SingleFace);
  ApplyToggleButtonStyle(MultiFaceTabButton.Get(), CurrentTab == EDunivo2ChonMauTab::MultiFace);
  ApplyToggleButtonStyle(SetBasedTabButton.Get(), CurrentTab == EDunivo2ChonMauTab::SetBased);
  ApplyToggleButtonStyle(SingleSelectButton.Get(), TileSelectionMode == EDunivo2ChonMauSelectionMode::Tile);
  ApplyToggleButtonStyle(RowSelectButton.Get(), TileSelectionMode == EDunivo2ChonMauSelectionMode::Row);
  ApplyToggleButtonStyle(ColumnSelectButton.Get(), TileSelectionMode == EDunivo2ChonMauSelectionMode::Column);
  ApplyToggleButtonStyle(ApplyBothSurfacesButton.Get(), SurfaceFilter == EDunivo2ChonMauSurfaceFilter::Both);
  ApplyToggleButtonStyle(ApplyWallOnlyButton.Get(), SurfaceFilter == EDunivo2ChonMauSurfaceFilter::Wall);
  ApplyToggleButtonStyle(ApplyFloorOnlyButton.Get(), SurfaceFilter == EDunivo2ChonMauSurfaceFilter::Floor);
  // One flag drives both order buttons, so exactly one of them is lit.
  ApplyToggleButtonStyle(SequentialOrderButton.Get(), bSequentialOrder);
  ApplyToggleButtonStyle(RandomOrderButton.Get(), !bSequentialOrder);
  ApplyToggleButtonStyle(Ghep2x2ToggleButton.Get(), bGhep2x2);
}

// Each panel is compared with the same field, so two can never show together.
void UDunivo2ChonMauThayTheWidget::ShowTabPanels() {
  SetShown(SingleFacePanel.Get(), CurrentTab == EDunivo2ChonMauTab::SingleFace);
  SetShown(MultiFacePanel.Get(), CurrentTab == EDunivo2ChonMauTab::MultiFace);
  SetShown(SetBasedPanel.Get(), CurrentTab == EDunivo2ChonMauTab::SetBased);
}

void UDunivo2ChonMauThayTheWidget::SetApplySurfaceScope(uint8 Filter) {
  // The range is checked before the cast: 1 and 2 pass through, and a value such as 7 falls back
  // to both surfaces.
  SurfaceFilter = Filter <= 2 ? EDunivo2ChonMauSurfaceFilter(Filter) : EDunivo2ChonMauSurfaceFilter::Both;
  RefreshToggleStyles();
}

// While hosted, the panel gives up its title bar, close button, apply button and surface filter.
// With those hidden, the filter and the apply depend on code calling SetApplySurfaceScope and
// ApplyCurrentMode. Passing false shows the six widgets again.
void UDunivo2ChonMauThayTheWidget::SetHostedMode(bool bHosted) {
  bHostedMode = bHosted;
  for (UWidget* Widget : std::initializer_list<UWidget*>{TitleDragBarBorder.Get(), CloseButton.Get(), ApplyButton.Get(),
                                                         ApplyBothSurfacesButton.Get(), ApplyWallOnlyButton.Get(),
                                                         ApplyFloorOnlyButton.Get()}) {
    SetShown(Widget, !bHosted);
  }
  if (bHosted) UDunivo2GachWorkspaceWidget::ApplyHostedLayout(MenuBorder.Get(), WidgetTree.Get());
}

void UDunivo2ChonMauThayTheWidget::SetStatus(const FString& Text, bool bError) {
  if (!StatusText) return;
  StatusText->SetText(Text);
  StatusText->SetColorAndOpacity(bError ? Dunivo2Ui::FailureTextColor : StatusNormalColor);
}

// A blanket switch that ignores tab and data. It lasts only until the next RefreshControlStates,
// which sets every widget in this list again. The tabs, selection modes, order and map buttons are
// left alone.
void UDunivo2ChonMauThayTheWidget::SetActionButtonsEnabled(bool bEnabled) {
  for (UWidget* Widget : std::initializer_list<UWidget*>{
           PickImageButton.Get(), EditImageButton.Get(), Ghep2x2ToggleButton.Get(), PickMultiImagesButton.Get(),
           ClearMultiImagesButton.Get(), MultiFacePrevButton.Get(), MultiFaceNextButton.Get(),
           EditMultiFaceButton.Get(), SetPrevButton.Get(), SetNextButton.Get(), EditSetButton.Get(),
           PickSetImageButton.Get(), ClearSetButton.Get(), ApplyBothSurfacesButton.Get(), ApplyWallOnlyButton.Get(),
           ApplyFloorOnlyButton.Get(), ApplyButton.Get(), SetRowCountInput.Get()}) {
    SetEnabled(Widget, bEnabled);
  }
}

// Redraws all that depends on the controller: maps, previews, counters, row count, button states
// and status. With no controller every count is 0 and every preview is blank.
void UDunivo2ChonMauThayTheWidget::RefreshFromController() {
  RefreshKhuonChayControls();
  RefreshRMapControls();
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  ShowTexture(PreviewImage.Get(), Controller ? Controller->ChonMauPreviewTexture.Get() : nullptr);
  ShowTexture(MultiFacePrimaryPreview.Get(), Controller ? Controller->GetSelectedMultiImage() : nullptr);
  ShowTexture(SetPrimaryPreview.Get(), Controller ? Controller->GetSelectedSetImage() : nullptr);
  const int32 Images = Controller ? Controller->GetChonMauMultiImageCount() : 0;
  const int32 Sets = Controller ? Controller->GetChonMauImageSetCount() : 0;
  if (MultiFaceStatusText) {
    // Indexes start at 0 and are shown from 1, so index 0 of 3 images reads "1/3". A count above 0
    // also proves the controller is not null, which makes the calls in this branch valid.
    MultiFaceStatusText->SetText(Images > 0 ? Printf("Ảnh %d/%d — %s", Controller->GetSelectedMultiImageIndex() + 1,
                                                     Images, Controller->GetChonMauMultiImageSummary().c_str())
                                            : FString("Chưa có ảnh"));
  }
  if (SetStatusText) {
    SetStatusText->SetText(Sets > 0 ? Printf("Bộ %d/%d — %s", Controller->GetSelectedImageSetIndex() + 1, Sets,
                                             Controller->GetChonMauImageSetSummary().c_str())
                                    : FString("Chưa có bộ"));
  }
  RefreshRowCountInput();
  RefreshControlStates();
  // This replaces whatever the status line said. A handler with a message of its own must set it
  // after the refresh.
  SetStatus(TabStatusText(Controller), false);
}

// Picks the hint for the next step the user has to take on the current tab. As in
// RefreshFromController, a count above 0 implies a controller, so those branches use it unchecked.
FString UDunivo2ChonMauThayTheWidget::TabStatusText(const ADunivo2PlayerController* Controller) const {
  const int32 Images = Controller ? Controller->GetChonMauMultiImageCount() : 0;
  const int32 Sets = Controller ? Controller->GetChonMauImageSetCount() : 0;
  const int32 Tiles = Controller ? Controller->GetSelectedTileCount() : 0;
  const int32 Surfaces = Controller ? int32(Controller->ApplyScopeSurfaceNames.size()) : 0;
  const bool bSingleImage = Controller && Controller->ChonMauPreviewTexture;
  switch (CurrentTab) {
    case EDunivo2ChonMauTab::MultiFace:
      return Images > 0 ? Controller->GetApplyScopeSummaryText() + " — Áp dụng nhiều lần được."
                        : FString("Click gạch để thêm/bỏ vùng. Mở WB_KichThuoc để chọn tường/sàn trước.");
    case EDunivo2ChonMauTab::SetBased:
      return Sets > 0 ? Controller->GetApplyScopeSummaryText() + " — Áp dụng nhiều lần được."
                      : FString("Click gạch để thêm/bỏ vùng. Nhập số hàng, thêm bộ ảnh.");
    // The single-face tab leaves the switch for the code below, since its text depends on the
    // image, the 2x2 mode and the selection together.
    case EDunivo2ChonMauTab::SingleFace: break;
  }
  if (bSingleImage) {
    // The 2x2 mode counts chosen surfaces, while the plain mode counts chosen tiles. With an image
    // and 4 tiles chosen, plain mode reports 4 tiles ready, yet 2x2 mode still asks for a surface
    // if none is in scope.
    if (bGhep2x2) {
      return Surfaces == 0 ? FString("Ghép 2×2: click tường/sàn để chọn vùng, rồi Áp dụng.")
                           : Printf("Ghép 2×2: %d vùng. Bấm Áp dụng để xoay 1 ảnh thành khối 2×2.", Surfaces);
    }
    return Tiles == 0 ? FString("Đã có ảnh. Click gạch để chọn viên/hàng/cột.")
                      : Printf("Đã chọn %d viên. Sẵn sàng áp dụng.", Tiles);
  }
  return Tiles == 0 ? FString("Chọn ảnh, rồi click gạch để chọn viên/hàng/cột.")
                    : Printf("Đã chọn %d viên. Hãy chọn ảnh.", Tiles);
}

// A control is enabled when its tab is open and the data it needs is there. Call this after any
// change to the tab, the 2x2 flag, the images or the selection.
void UDunivo2ChonMauThayTheWidget::RefreshControlStates() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  const int32 Images = Controller ? Controller->GetChonMauMultiImageCount() : 0;
  const int32 Sets = Controller ? Controller->GetChonMauImageSetCount() : 0;
  const int32 Tiles = Controller ? Controller->GetSelectedTileCount() : 0;
  const bool bScope = Controller && !Controller->ApplyScopeSurfaceNames.empty();
  const bool bSingleImage = Controller && Controller->ChonMauPreviewTexture;
  const bool bSingle = CurrentTab == EDunivo2ChonMauTab::SingleFace;
  const bool bMulti = CurrentTab == EDunivo2ChonMauTab::MultiFace;
  const bool bSets = CurrentTab == EDunivo2ChonMauTab::SetBased;
  SetEnabled(PickImageButton.Get(), bSingle);
  SetEnabled(EditImageButton.Get(), bSingle && bSingleImage);
  SetEnabled(Ghep2x2ToggleButton.Get(), bSingle && bSingleImage);
  // In 2x2 mode the apply works on whole surfaces, so choosing by tile, row or column has no use
  // and is switched off.
  for (UButton* B : {SingleSelectButton.Get(), RowSelectButton.Get(), ColumnSelectButton.Get()}) {
    SetEnabled(B, bSingle && !bGhep2x2);
  }
  for (UButton* B : {PickMultiImagesButton.Get(), SequentialOrderButton.Get(), RandomOrderButton.Get()}) {
    SetEnabled(B, bMulti);
  }
  SetEnabled(ClearMultiImagesButton.Get(), bMulti && Images >= 1);
  SetEnabled(EditMultiFaceButton.Get(), bMulti && Images >= 1);
  // Stepping needs a second image to go to, whereas clearing and editing need just one.
  SetEnabled(MultiFacePrevButton.Get(), bMulti && Images >= 2);
  SetEnabled(MultiFaceNextButton.Get(), bMulti && Images >= 2);
  SetEnabled(PickSetImageButton.Get(), bSets);
  SetEnabled(SetRowCountInput.Get(), bSets);
  SetEnabled(EditSetButton.Get(), bSets && Sets >= 1);
  SetEnabled(ClearSetButton.Get(), bSets && Sets >= 1);
  SetEnabled(SetPrevButton.Get(), bSets && Sets >= 2);
  SetEnabled(SetNextButton.Get(), bSets && Sets >= 2);
  // The surface filter fits every tab, so its buttons are enabled without a condition; this also
  // lifts the disabling done in NativeConstruct.
  for (UButton* B : {ApplyBothSurfacesButton.Get(), ApplyWallOnlyButton.Get(), ApplyFloorOnlyButton.Get()}) {
    SetEnabled(B, true);
  }
  // Apply needs an image and a target. Example: on the single-face tab with an image, 3 tiles and
  // no surface in scope, it is enabled; turning 2x2 on disables it until a surface is chosen. The
  // multi-face and set tabs ask for a surface too, never for tiles.
  bool bCanApply = false;
  if (bSingle) bCanApply = bSingleImage && (bGhep2x2 ? bScope : Tiles > 0);
  if (bMulti) bCanApply = Images >= 1 && bScope;
  if (bSets) bCanApply = Sets >= 1 && bScope;
  SetEnabled(ApplyButton.Get(), bCanApply);
}

void UDunivo2ChonMauThayTheWidget::RefreshRowCountInput() {
  if (!SetRowCountInput) return;
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  // The selected set's row count is asked for only when a set exists; otherwise the field shows 1,
  // the least the handlers accept.
  const int32 Rows = Controller && Controller->GetChonMauImageSetCount() > 0 ? Controller->GetSelectedSetRowCount() : 1;
  // The flag must surround the write, so that HandleSetRowCountInputCommitted can tell it from the
  // user's typing.
  bSyncingControls = true;
  SetRowCountInput->SetText(Printf("%d", Rows));
  bSyncingControls = false;
}

// Shows the normal map of the current tab and the relief amount. The map differs per tab, but the
// amount is one value, the same on all three.
void UDunivo2ChonMauThayTheWidget::RefreshKhuonChayControls() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  UTexture2D* Map = Controller ? Controller->GetChonMauNormalTexture(uint8(CurrentTab)) : nullptr;
  if (KhuonChayPreviewImage) {
    ShowTexture(KhuonChayPreviewImage.Get(), Map);
    KhuonChayPreviewImage->SetColorAndOpacity(Map ? MapShownTint : MapEmptyTint);
  }
  // There is something to remove only when a map is set.
  SetEnabled(XoaKhuonChayButton.Get(), Map != nullptr);
  if (!Controller) return;
  // The reverse of HandleDoNoiChanged: an amount of 1.5 puts the slider at 0.75. Halving and
  // doubling are exact in floating point, so the value does not drift between the two.
  if (DoNoiSlider) DoNoiSlider->SetValue(Controller->ChonMauNormalAmount * 0.5f);
  if (DoNoiValueText) DoNoiValueText->SetText(Printf("%.2f", Controller->ChonMauNormalAmount));
}

// Works as its normal map counterpart does, but a roughness map has no amount to show.
void UDunivo2ChonMauThayTheWidget::RefreshRMapControls() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  UTexture2D* Map = Controller ? Controller->GetChonMauRoughnessTexture(uint8(CurrentTab)) : nullptr;
  if (RMapPreviewImage) {
    ShowTexture(RMapPreviewImage.Get(), Map);
    RMapPreviewImage->SetColorAndOpacity(Map ? MapShownTint : MapEmptyTint);
  }
  SetEnabled(XoaRMapButton.Get(), Map != nullptr);
}

// Calls the controller's apply for the current tab and passes on its result and message. The order
// flag counts only for the multi-face tab and the 2x2 flag only for the single-face tab; the
// surface filter goes to all three.
bool UDunivo2ChonMauThayTheWidget::ApplyCurrentMode(FString& OutStatus) {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) {
    OutStatus = NoControllerText;
    return false;
  }
  const uint8 Filter = uint8(SurfaceFilter);
  bool bOk = false;
  switch (CurrentTab) {
    case EDunivo2ChonMauTab::MultiFace: bOk = Controller->ApplyMultiFaceTileImages(Filter, bSequentialOrder, OutStatus); break;
    case EDunivo2ChonMauTab::SetBased: bOk = Controller->ApplyTileImageSets(Filter, OutStatus); break;
    case EDunivo2ChonMauTab::SingleFace: bOk = Controller->ApplySingleTileImage(Filter, bGhep2x2, OutStatus); break;
  }
  // Panels are refreshed only after a successful apply. A failure leaves them as they were and is
  // reported through OutStatus.
  if (bOk) Controller->RefreshTileImagePanels();
  return bOk;
}
