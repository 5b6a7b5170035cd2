#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"

#include <algorithm>

#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2PanelNumbers.h"
#include "engine/ui/Widgets.h"

// The click handlers are bound by name further down, so a name registered here and the string used
// there must be changed together.
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, BuildDefaultUi);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleStraightPatternClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleHorizontalStaggerClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleVerticalStaggerClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleHerringbonePatternClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleHerringbone45PatternClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleTuongClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleSanClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleApplyClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleDeleteClicked);
D2_REGISTER_FUNCTION(UDunivo2KichThuocWidget, HandleCloseClicked);

namespace {
constexpr const char* NoControllerText = "Khong tim thay PlayerController";
constexpr const char* NoRegionSelectedText = "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng";
const FLinearColor StatusNormalColor{0.75f, 0.85f, 0.95f, 1.f};

// A missing box yields the fallback, so a widget tree without some of the boxes still produces
// usable settings.
double BoxNumber(const UEditableTextBox* Box, double Fallback) {
  return Box ? Dunivo2Numbers::ParseBoxNumber(Box->GetText(), Fallback) : Fallback;
}

void SetBoxNumber(UEditableTextBox* Box, double Value) {
  if (Box) Box->SetText(Dunivo2Numbers::FormatBoxNumber(Value));
}

void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

// Ties a button to its pattern and handler. The button is held as a pointer to member, so one
// constant table serves every instance of the widget; a new pattern button needs a row here to be
// bound and highlighted.
struct FPatternButton {
  TObjectPtr<UButton> UDunivo2KichThuocWidget::*Member;
  EDunivo2TilePattern Pattern;
  const char* Handler;
};
const FPatternButton PatternButtons[] = {
    {&UDunivo2KichThuocWidget::StraightPatternButton, EDunivo2TilePattern::Straight, "HandleStraightPatternClicked"},
    {&UDunivo2KichThuocWidget::HorizontalStaggerButton, EDunivo2TilePattern::HorizontalStagger,
     "HandleHorizontalStaggerClicked"},
    {&UDunivo2KichThuocWidget::VerticalStaggerButton, EDunivo2TilePattern::VerticalStagger,
     "HandleVerticalStaggerClicked"},
    {&UDunivo2KichThuocWidget::HerringbonePatternButton, EDunivo2TilePattern::Herringbone,
     "HandleHerringbonePatternClicked"},
    {&UDunivo2KichThuocWidget::Herringbone45PatternButton, EDunivo2TilePattern::Herringbone45,
     "HandleHerringbone45PatternClicked"},
};
}  // namespace

void UDunivo2KichThuocWidget::OnPanelConstructed() {
  RefreshInputsFromSettings();
  RefreshSurfaceButtons();
  RefreshSelectionInfo();
  // Hosted, the workspace's host box fits and scrolls it.
  if (!bHostedMode) FitToViewport({.ReserveAtLeast = 96.f});
}

void UDunivo2KichThuocWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {TuongButton, "HandleTuongClicked"}, {SanButton, "HandleSanClicked"},
      {ApplyButton, "HandleApplyClicked"}, {DeleteButton, "HandleDeleteClicked"},
      {CloseButton, "HandleCloseClicked"},
  });
  for (const FPatternButton& P : PatternButtons) {
    if (UButton* Button = (this->*P.Member).Get()) Button->OnClicked.AddUnique(this, P.Handler);
  }
}

// Builds a fresh record from the boxes and the current choices without changing the widget. Values
// out of range are limited rather than refused: a spacing of -2 becomes 0 and a tile side of 0
// becomes 0.1.
FDunivo2KichThuocSettings UDunivo2KichThuocWidget::ReadSettingsFromInputs() const {
  FDunivo2KichThuocSettings S;
  S.WallTag = SelectedWallTag;
  S.Spacing = float(std::max(BoxNumber(SpacingTextBox.Get(), 1.0), 0.0));
  S.TileSize.X = std::max(BoxNumber(TileSizeXTextBox.Get(), 30.0), 0.1);
  S.TileSize.Y = std::max(BoxNumber(TileSizeYTextBox.Get(), 60.0), 0.1);
  // Both staggers start at 1, meaning none, and at most one is replaced below. With the straight
  // pattern the factor box is therefore ignored.
  S.HorizontalStagger = S.VerticalStagger = 1.f;
  S.Pattern = CurrentPattern;
  S.MaxSurfaceHeight = float(std::max(BoxNumber(MaxSurfaceHeightTextBox.Get(), 0.0), 0.0));
  // The upper limit of 0.99 keeps the factor off 1, which ChooseTileLayout would take as no
  // stagger. Typing 1 under the horizontal pattern thus gives mode 1 with 0.99.
  const float Factor = float(std::clamp(BoxNumber(StaggerFactorTextBox.Get(), 0.5), 0.0, 0.99));
  if (CurrentPattern == EDunivo2TilePattern::HorizontalStagger) S.HorizontalStagger = Factor;
  if (CurrentPattern == EDunivo2TilePattern::VerticalStagger) S.VerticalStagger = Factor;
  return S;
}

// Pattern and surface are not taken from CurrentSettings: CurrentPattern decides which stagger is
// shown and which button lights up, and SelectedWallTag the surface. Code that loads a new record
// has to set those two before calling this.
void UDunivo2KichThuocWidget::RefreshInputsFromSettings() {
  SetBoxNumber(SpacingTextBox.Get(), CurrentSettings.Spacing);
  SetBoxNumber(TileSizeXTextBox.Get(), CurrentSettings.TileSize.X);
  SetBoxNumber(TileSizeYTextBox.Get(), CurrentSettings.TileSize.Y);
  SetBoxNumber(MaxSurfaceHeightTextBox.Get(), CurrentSettings.MaxSurfaceHeight);
  // Patterns without a stagger show 0.5, the same value that reading falls back to.
  double Factor = 0.5;
  if (CurrentPattern == EDunivo2TilePattern::HorizontalStagger) Factor = CurrentSettings.HorizontalStagger;
  if (CurrentPattern == EDunivo2TilePattern::VerticalStagger) Factor = CurrentSettings.VerticalStagger;
  SetBoxNumber(StaggerFactorTextBox.Get(), Factor);
  RefreshPatternButtons();
  RefreshSurfaceButtons();
  RefreshSelectionInfo();
}

// The text depends on SelectedWallTag as well as on the selection, so the surface buttons call
// this after changing the tag.
void UDunivo2KichThuocWidget::RefreshSelectionInfo() {
  if (!SelectionInfoText) return;
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  SelectionInfoText->SetText(Controller ? Controller->GetSelectedRegionsInfoText(SelectedWallTag)
                                        : FString(NoRegionSelectedText));
}

// Widgets not yet looked up are skipped, so this takes effect only once the tree is built. The
// delete button is not in the list and stays available when hosted. Turning hosting off shows the
// controls again but leaves the layout as it is.
void UDunivo2KichThuocWidget::SetHostedMode(bool bHosted) {
  bHostedMode = bHosted;
  for (UWidget* Widget : std::initializer_list<UWidget*>{TitleDragBarBorder.Get(), CloseButton.Get(), ApplyButton.Get(),
                                                         TuongButton.Get(), SanButton.Get(), SelectionInfoText.Get()}) {
    SetShown(Widget, !bHosted);
  }
  if (bHosted) UDunivo2GachWorkspaceWidget::ApplyHostedLayout(MenuBorder.Get(), WidgetTree.Get());
}

void UDunivo2KichThuocWidget::SetStatus(const FString& Text, bool bError) {
  if (!StatusText) return;
  StatusText->SetText(Text);
  StatusText->SetColorAndOpacity(bError ? Dunivo2Ui::FailureTextColor : StatusNormalColor);
}

void UDunivo2KichThuocWidget::RefreshPatternButtons() {
  // Restyles all the buttons on each change, so the previous choice loses its highlight without
  // having to be remembered.
  for (const FPatternButton& P : PatternButtons) {
    Dunivo2Ui::ApplyToggleButtonStyle((this->*P.Member).Get(), CurrentPattern == P.Pattern);
  }
}

void UDunivo2KichThuocWidget::RefreshSurfaceButtons() {
  // Compared without regard to case, so a tag spelled "tuong" still highlights its button.
  Dunivo2Ui::ApplyToggleButtonStyle(TuongButton.Get(), Str::EqualsIgnoreCase(SelectedWallTag, "Tuong"));
  Dunivo2Ui::ApplyToggleButtonStyle(SanButton.Get(), Str::EqualsIgnoreCase(SelectedWallTag, "San"));
}

// Like the other pattern handlers, only records the choice; no tiles change until the settings are
// applied, and the factor box keeps its text.
void UDunivo2KichThuocWidget::HandleStraightPatternClicked() {
  CurrentPattern = EDunivo2TilePattern::Straight;
  RefreshPatternButtons();
}
void UDunivo2KichThuocWidget::HandleHorizontalStaggerClicked() {
  CurrentPattern = EDunivo2TilePattern::HorizontalStagger;
  RefreshPatternButtons();
}
void UDunivo2KichThuocWidget::HandleVerticalStaggerClicked() {
  CurrentPattern = EDunivo2TilePattern::VerticalStagger;
  RefreshPatternButtons();
}
void UDunivo2KichThuocWidget::HandleHerringbonePatternClicked() {
  CurrentPattern = EDunivo2TilePattern::Herringbone;
  RefreshPatternButtons();
}
void UDunivo2KichThuocWidget::HandleHerringbone45PatternClicked() {
  CurrentPattern = EDunivo2TilePattern::Herringbone45;
  RefreshPatternButtons();
}

void UDunivo2KichThuocWidget::HandleTuongClicked() {
  SelectedWallTag = "Tuong";
  RefreshSurfaceButtons();
  RefreshSelectionInfo();
}
void UDunivo2KichThuocWidget::HandleSanClicked() {
  SelectedWallTag = "San";
  RefreshSurfaceButtons();
  RefreshSelectionInfo();
}

void UDunivo2KichThuocWidget::HandleApplyClicked() {
  // Stored before the controller is checked, so the entered values are kept even when they cannot
  // be applied.
  CurrentSettings = ReadSettingsFromInputs();
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) {
    SetStatus(NoControllerText, true);
    return;
  }
  FString Status;
  const bool bOk = Controller->LayGachChieuOnSelectedRegions(CurrentSettings, Status);
  SetStatus(Status, !bOk);
}

// Uses the surface chosen now rather than the one in CurrentSettings, so a surface switched since
// the last apply is respected.
void UDunivo2KichThuocWidget::HandleDeleteClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) {
    SetStatus(NoControllerText, true);
    return;
  }
  FString Status;
  Controller->RemoveGachChieuFromSelectedRegions(SelectedWallTag, Status);
  SetStatus(Status, false);
}

void UDunivo2KichThuocWidget::HandleCloseClicked() {
  // A hosted panel must not close itself or its host, so the call is ignored.
  if (bHostedMode) return;
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) {
    RemoveFromParent();
    return;
  }
  // An open workspace is closed as a whole, and the code below is not reached, so the region
  // selection is not cleared here.
  if (const UDunivo2GachWorkspaceWidget* Workspace = Controller->GachWorkspaceWidget.Get();
      Workspace && Workspace->IsInViewport()) {
    Controller->CloseGachWorkspaceWidget();
    return;
  }
  // Removes the panel the controller holds and then drops the controller's reference, so it no
  // longer points to a closed panel. The regions are deselected even if it held none.
  if (UDunivo2KichThuocWidget* Shown = Controller->KichThuocWidget.Get()) {
    Shown->RemoveFromParent();
    Controller->KichThuocWidget.Reset();
  }
  Controller->ClearSelectedRegions();
}
