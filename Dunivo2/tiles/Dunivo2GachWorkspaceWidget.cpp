#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"

#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

// BindHandlers names these handlers by string, so a renamed or added handler has to be changed
// both here and in its table.
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleTabVungClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleTabKichThuocClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleTabMauClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleTabMenClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleVungWallClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleVungFloorClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleVungBothClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleVungClearClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandlePrimaryActionClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleCollapseClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleCollapseHandleClicked);
D2_REGISTER_FUNCTION(UDunivo2GachWorkspaceWidget, HandleCloseClicked);

namespace {
// RefreshContextSummary compares the controller's region text with this string to detect an empty
// selection. It must match that text exactly, accents included, or an empty selection is displayed
// as if regions were chosen.
constexpr const char* NoRegionSelectedText = "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng";
const FLinearColor StatusNormalColor{0.75f, 0.85f, 0.95f, 1.f};

// Collapsed, unlike hidden, gives up the layout space as well, so the shown tab can take the room
// of the others.
void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

const char* PatternText(EDunivo2TilePattern Pattern) {
  switch (Pattern) {
    case EDunivo2TilePattern::HorizontalStagger: return "So le ngang";
    case EDunivo2TilePattern::VerticalStagger: return "So le doc";
    case EDunivo2TilePattern::Herringbone: return "Xuong ca 90";
    case EDunivo2TilePattern::Herringbone45: return "Xuong ca 45";
    default: return "Thang";
  }
}

// The region tab falls to the default label, which is not seen because SetActiveTab hides the
// button there.
const char* PrimaryActionLabel(EDunivo2GachWorkspaceTab Tab) {
  switch (Tab) {
    case EDunivo2GachWorkspaceTab::KichThuoc: return "SINH GACH";
    case EDunivo2GachWorkspaceTab::Mau: return "AP MAU";
    case EDunivo2GachWorkspaceTab::Men: return "AP MEN";
    default: return "Ap dung";
  }
}
}  // namespace

// The tree is built once at creation, so that the panels hosted in it are shown (and run
// their construct step) the moment they are added, as a panel added to the viewport is.
void UDunivo2GachWorkspaceWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  BuildDefaultTreeIfNone();
}

void UDunivo2GachWorkspaceWidget::OnPanelConstructed() {
  EnsureHostedPanels();
  SetActiveTab(CurrentTab);
  RefreshVungButtons();
  RefreshContextSummary();
  if (HostedChonMau) HostedChonMau->RefreshFromController();
  RefreshHostedBeMat();
  if (HostedKichThuoc) HostedKichThuoc->RefreshSelectionInfo();
  ApplyDockLayout();
  if (UWorld* World = GetWorld()) {
    World->GetTimerManager().SetTimerForNextTick(FTimerDelegate::CreateWeakLambda(
        this, [Weak = TWeakObjectPtr<UDunivo2GachWorkspaceWidget>(this)] {
          if (UDunivo2GachWorkspaceWidget* Workspace = Weak.Get()) Workspace->SetHostedModeOnPanels();
        }));
  }
}

void UDunivo2GachWorkspaceWidget::NativeTick(const FGeometry& Geometry, float DeltaTime) {
  Super::NativeTick(Geometry, DeltaTime);
  const FVector2D Viewport = GetViewportLayoutSize();
  // A floating panel keeps its place when the viewport changes; the other modes are laid out
  // again. The tolerance of one unit ignores jitter: a width going from 1920 to 1920.5 does
  // nothing, while 1920 to 1922 triggers a new layout.
  if (DockMode != EDunivo2GachWorkspaceDockMode::Floating &&
      (std::abs(Viewport.X - LastViewportSize.X) > 1 || std::abs(Viewport.Y - LastViewportSize.Y) > 1)) {
    LastViewportSize = Viewport;
    ApplyDockLayout();
  }
  // Polled each tick, so edits in the size inputs and picks made in the 3D view show up without a
  // notification from either.
  RefreshContextSummary();
}

void UDunivo2GachWorkspaceWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {TabVungButton, "HandleTabVungClicked"},
      {TabKichThuocButton, "HandleTabKichThuocClicked"},
      {TabMauButton, "HandleTabMauClicked"},
      {TabMenButton, "HandleTabMenClicked"},
      {CollapseButton, "HandleCollapseClicked"},
      {CollapseHandleButton, "HandleCollapseHandleClicked"},
      {CloseButton, "HandleCloseClicked"},
      {PrimaryActionButton, "HandlePrimaryActionClicked"},
      {VungWallButton, "HandleVungWallClicked"},
      {VungFloorButton, "HandleVungFloorClicked"},
      {VungBothButton, "HandleVungBothClicked"},
      {VungClearButton, "HandleVungClearClicked"},
  });
}

// Into the host box's scroll box: a panel taller than the room the workspace leaves scrolls.
void UDunivo2GachWorkspaceWidget::AddToHostBox(UVerticalBox* Box, UWidget* Panel) {
  auto* Scroll = Box->GetChildrenCount() > 0 ? Cast<UScrollBox>(Box->GetChildAt(0)) : nullptr;
  if (Scroll) {
    Scroll->AddChild(Panel);
  } else {
    Box->AddChildToVerticalBox(Panel)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  }
}

// The size, tile-image and glaze panels, each created once in its host box.
void UDunivo2GachWorkspaceWidget::EnsureHostedPanels() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller || !KichThuocHostBox || !MauHostBox || !MenHostBox) return;
  if (!HostedKichThuoc) {
    UClass* Class = Dunivo2Panels::HostedPanelClass(Controller->KichThuocWidgetClass);
    if (auto* Panel = Cast<UDunivo2KichThuocWidget>(CreateWidget<UUserWidget>(Controller, Class))) {
      Panel->OwnerController = Controller;
      Panel->CurrentSettings = Controller->LastKichThuocSettings;
      Panel->SelectedWallTag = Controller->LastKichThuocSettings.WallTag;
      Panel->CurrentPattern = Controller->LastKichThuocSettings.Pattern;
      Panel->BuildDefaultUi();
      Panel->RefreshInputsFromSettings();
      Panel->SetHostedMode(true);
      AddToHostBox(KichThuocHostBox.Get(), Panel);
      HostedKichThuoc = Panel;
    }
  }
  EnsureHostedChonMau();
  EnsureHostedBeMat(*Controller);
}

void UDunivo2GachWorkspaceWidget::EnsureHostedChonMau() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller || !MauHostBox || HostedChonMau) return;
  UClass* Class = Dunivo2Panels::HostedPanelClass(Controller->ChonMauThayTheWidgetClass);
  auto* Panel = Cast<UDunivo2ChonMauThayTheWidget>(CreateWidget<UUserWidget>(Controller, Class));
  if (!Panel) return;
  Panel->BuildDefaultUi();
  Panel->BindController(Controller);
  Panel->RefreshFromController();
  Panel->SetHostedMode(true);
  AddToHostBox(MauHostBox.Get(), Panel);
  HostedChonMau = Panel;
}

void UDunivo2GachWorkspaceWidget::SetHostedModeOnPanels() {
  if (HostedKichThuoc) HostedKichThuoc->SetHostedMode(true);
  if (HostedChonMau) HostedChonMau->SetHostedMode(true);
  SetHostedModeOnBeMat();
}

// Switches the visible box, the button styles and the action label together. CurrentTab is stored
// first because RunPrimaryAction later decides by it alone.
void UDunivo2GachWorkspaceWidget::SetActiveTab(EDunivo2GachWorkspaceTab Tab) {
  CurrentTab = Tab;
  RefreshVungButtons();
  const std::pair<UButton*, EDunivo2GachWorkspaceTab> Tabs[] = {
      {TabVungButton.Get(), EDunivo2GachWorkspaceTab::Vung},
      {TabKichThuocButton.Get(), EDunivo2GachWorkspaceTab::KichThuoc},
      {TabMauButton.Get(), EDunivo2GachWorkspaceTab::Mau},
      {TabMenButton.Get(), EDunivo2GachWorkspaceTab::Men},
  };
  for (const auto& [Button, ButtonTab] : Tabs) Dunivo2Ui::ApplyToggleButtonStyle(Button, ButtonTab == Tab);
  SetShown(VungTabBox.Get(), Tab == EDunivo2GachWorkspaceTab::Vung);
  SetShown(KichThuocHostBox.Get(), Tab == EDunivo2GachWorkspaceTab::KichThuoc);
  SetShown(MauHostBox.Get(), Tab == EDunivo2GachWorkspaceTab::Mau);
  SetShown(MenHostBox.Get(), Tab == EDunivo2GachWorkspaceTab::Men);
  SetHostedModeOnPanels();
  if (PrimaryActionButton) {
    // The label changes only if the button's direct content is a text block; with any other
    // content the button keeps what it shows.
    if (auto* Label = Cast<UTextBlock>(PrimaryActionButton->GetContent())) Label->SetText(PrimaryActionLabel(Tab));
    // Choosing regions takes effect at once, so that tab has no action to run.
    SetShown(PrimaryActionButton.Get(), Tab != EDunivo2GachWorkspaceTab::Vung);
  }
}

void UDunivo2GachWorkspaceWidget::RefreshVungButtons() {
  Dunivo2Ui::ApplyToggleButtonStyle(VungWallButton.Get(), VungFilter == EDunivo2SurfaceFilter::Walls);
  Dunivo2Ui::ApplyToggleButtonStyle(VungFloorButton.Get(), VungFilter == EDunivo2SurfaceFilter::Floors);
  Dunivo2Ui::ApplyToggleButtonStyle(VungBothButton.Get(), VungFilter == EDunivo2SurfaceFilter::WallsAndFloors);
  if (HostedChonMau) HostedChonMau->SetApplySurfaceScope(VungFilter);
  SetBeMatSurfaceScope();
}

void UDunivo2GachWorkspaceWidget::RefreshContextSummary() {
  if (!ContextSummaryText) return;
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) {
    ContextSummaryText->SetText("Chua ket noi controller");
    return;
  }
  if (HostedKichThuoc) {
    const FDunivo2KichThuocSettings S = HostedKichThuoc->ReadSettingsFromInputs();
    const char* Surface = VungFilter == EDunivo2SurfaceFilter::Floors  ? "San"
                          : VungFilter == EDunivo2SurfaceFilter::Walls ? "Tuong"
                                                                       : "Tuong+San";
    ContextSummaryText->SetText(
        Printf("%s · %.0fx%.0f cm · %s", Surface, S.TileSize.X, S.TileSize.Y, PatternText(S.Pattern)));
  }
  if (!VungSelectionText) return;
  const FString Walls = Controller->GetSelectedRegionsInfoText("Tuong");
  const FString Floors = Controller->GetSelectedRegionsInfoText("San");
  const bool bWalls = Walls != NoRegionSelectedText, bFloors = Floors != NoRegionSelectedText;
  if (bWalls && bFloors) {
    VungSelectionText->SetText("Da chon ca tuong va san.");
  } else if (bWalls || bFloors) {
    VungSelectionText->SetText(bWalls ? Walls : Floors);
  } else {
    VungSelectionText->SetText("Chua chon vung. Bam vao tuong/san trong 3D.");
  }
}

void UDunivo2GachWorkspaceWidget::RefreshHostedPanels() {
  RefreshVungButtons();
  RefreshContextSummary();
  if (HostedChonMau) HostedChonMau->RefreshFromController();
  RefreshHostedBeMat();
  if (HostedKichThuoc) HostedKichThuoc->RefreshSelectionInfo();
}

void UDunivo2GachWorkspaceWidget::SetStatus(const FString& Text, bool bError) {
  if (!StatusText) return;
  StatusText->SetText(Text);
  StatusText->SetColorAndOpacity(bError ? Dunivo2Ui::FailureTextColor : StatusNormalColor);
}

void UDunivo2GachWorkspaceWidget::RunPrimaryAction() {
  if (!OwnerController.IsValid()) {
    SetStatus("Khong tim thay PlayerController", true);
    return;
  }
  if (CurrentTab == EDunivo2GachWorkspaceTab::KichThuoc) RunLayOnRegions();
  if (CurrentTab == EDunivo2GachWorkspaceTab::Mau && HostedChonMau) {
    HostedChonMau->SetApplySurfaceScope(VungFilter);
    FString Status;
    const bool bApplied = HostedChonMau->ApplyCurrentMode(Status);
    SetStatus(Status, !bApplied);
    RefreshHostedPanels();
  }
  // The glaze panel shows its own result.
  if (CurrentTab == EDunivo2GachWorkspaceTab::Men && ApplyHostedBeMat()) SetStatus("Da ap men.", false);
}

void UDunivo2GachWorkspaceWidget::RunLayOnRegions() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!HostedKichThuoc || !Controller) return;
  FDunivo2KichThuocSettings Settings = HostedKichThuoc->ReadSettingsFromInputs();
  std::vector<FName> Tags;
  if (VungFilter != EDunivo2SurfaceFilter::Floors) Tags.push_back("Tuong");
  if (VungFilter != EDunivo2SurfaceFilter::Walls) Tags.push_back("San");
  // Every lay works on the regions as they stood when the action started.
  const std::vector<TWeakObjectPtr<AActor>> Regions = Controller->SelectedRegionActors;
  FString Status;
  bool bAnyLaid = false;
  for (const FName& Tag : Tags) {
    Controller->SelectedRegionActors = Regions;
    Settings.WallTag = Tag;
    FString LayStatus;
    if (Controller->LayGachChieuOnSelectedRegions(Settings, LayStatus)) {
      Status = LayStatus;
      bAnyLaid = true;
    } else if (Status.empty()) {
      Status = LayStatus;
    }
  }
  // A lay that laid tiles empties the selection; otherwise it stays. The outline follows it.
  if (bAnyLaid) Controller->SelectedRegionActors.clear();
  Controller->RefreshSelectionOutline();
  SetStatus(Status, !bAnyLaid);
  RefreshHostedPanels();
}

void UDunivo2GachWorkspaceWidget::HandleTabVungClicked() { SetActiveTab(EDunivo2GachWorkspaceTab::Vung); }
void UDunivo2GachWorkspaceWidget::HandleTabKichThuocClicked() { SetActiveTab(EDunivo2GachWorkspaceTab::KichThuoc); }
void UDunivo2GachWorkspaceWidget::HandleTabMauClicked() { SetActiveTab(EDunivo2GachWorkspaceTab::Mau); }
void UDunivo2GachWorkspaceWidget::HandleTabMenClicked() { SetActiveTab(EDunivo2GachWorkspaceTab::Men); }

void UDunivo2GachWorkspaceWidget::HandleVungWallClicked() {
  VungFilter = EDunivo2SurfaceFilter::Walls;
  RefreshVungButtons();
  RefreshContextSummary();
}
void UDunivo2GachWorkspaceWidget::HandleVungFloorClicked() {
  VungFilter = EDunivo2SurfaceFilter::Floors;
  RefreshVungButtons();
  RefreshContextSummary();
}
void UDunivo2GachWorkspaceWidget::HandleVungBothClicked() {
  VungFilter = EDunivo2SurfaceFilter::WallsAndFloors;
  RefreshVungButtons();
  RefreshContextSummary();
}

// Drops the apply scope, the tiles and the regions held by the controller, then refreshes the
// panels so they stop showing them. VungFilter is left alone, so the next selection uses the same
// surfaces.
void UDunivo2GachWorkspaceWidget::HandleVungClearClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return;
  Controller->ClearApplyScope();
  Controller->ClearSelectedTiles();
  Controller->ClearSelectedRegions();
  RefreshHostedPanels();
  SetStatus("Da bo chon vung.", false);
}

void UDunivo2GachWorkspaceWidget::HandlePrimaryActionClicked() { RunPrimaryAction(); }

void UDunivo2GachWorkspaceWidget::HandleCollapseClicked() {
  DockMode = EDunivo2GachWorkspaceDockMode::Collapsed;
  ApplyDockLayout();
}

// Expanding forgets a position the user dragged the panel to and hands placement back to automatic
// docking, starting from the right side.
void UDunivo2GachWorkspaceWidget::HandleCollapseHandleClicked() {
  bUserPositioned = false;
  DockMode = EDunivo2GachWorkspaceDockMode::DockedRight;
  ApplyDockLayout();
}

// The controller does the closing when it is alive, so it can take part in it; without one the
// widget just removes itself from its parent.
void UDunivo2GachWorkspaceWidget::HandleCloseClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseGachWorkspaceWidget();
  } else {
    RemoveFromParent();
  }
}
