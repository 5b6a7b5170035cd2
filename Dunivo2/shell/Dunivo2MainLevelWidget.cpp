#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/shell/Dunivo2MainLevelWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasPanel.h"
#include "engine/ui/ScrollBox.h"

// BindToolbarHandlers names its handlers by string, so a handler used in the table below needs its
// registration here under the same name.
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleHomeClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleAnhSangClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleGachWorkspaceClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleMauSonClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleRenderClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleVideoClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleLuuClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleLuuMoiClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleMoFileClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleLichSuClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleSettingClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleCameraClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleDesignModeClicked);
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleViewModeClicked);
// No table row names this handler, so BindToolbarHandlers never binds it.
D2_REGISTER_FUNCTION(UDunivo2MainLevelWidget, HandleStubFeatureClicked);

namespace {
namespace N = Dunivo2MainLevelNames;

// Member is a pointer to a data member, which lets one loop read and write any of the button
// fields through this->*Member.
struct FToolbarButton {
  TObjectPtr<UButton> UDunivo2MainLevelWidget::*Member;
  // Used twice: as the name given to a built button and as the name searched for later, so a
  // designer tree must use the same names.
  const char* WidgetName;
  const char* Label;
  float Width;
  const char* Handler;
};

// In the order of the code-built row.
const FToolbarButton ToolbarButtons[] = {
    {&UDunivo2MainLevelWidget::HomeButton, N::HomeButton, "Home", 52, "HandleHomeClicked"},
    {&UDunivo2MainLevelWidget::AnhSangButton, N::AnhSangButton, "Anh sang", 72, "HandleAnhSangClicked"},
    {&UDunivo2MainLevelWidget::GachWorkspaceButton, N::GachWorkspaceButton, "Gach", 64, "HandleGachWorkspaceClicked"},
    {&UDunivo2MainLevelWidget::MauSonButton, N::MauSonButton, "Mau son", 76, "HandleMauSonClicked"},
    {&UDunivo2MainLevelWidget::RenderButton, N::RenderButton, "Render", 64, "HandleRenderClicked"},
    {&UDunivo2MainLevelWidget::VideoButton, N::VideoButton, "Video", 60, "HandleVideoClicked"},
    {&UDunivo2MainLevelWidget::LuuButton, N::LuuButton, "Luu", 52, "HandleLuuClicked"},
    {&UDunivo2MainLevelWidget::LuuMoiButton, N::LuuMoiButton, "Luu moi", 76, "HandleLuuMoiClicked"},
    {&UDunivo2MainLevelWidget::MoFileButton, N::MoFileButton, "Mo file", 68, "HandleMoFileClicked"},
    {&UDunivo2MainLevelWidget::LichSuButton, N::LichSuButton, "Lich su", 68, "HandleLichSuClicked"},
    {&UDunivo2MainLevelWidget::SettingButton, N::SettingButton, "Setting", 68, "HandleSettingClicked"},
    {&UDunivo2MainLevelWidget::CameraButton, N::CameraButton, "Camera", 72, "HandleCameraClicked"},
    {&UDunivo2MainLevelWidget::DesignModeButton, N::DesignModeButton, "Thiet ke", 88, "HandleDesignModeClicked"},
    {&UDunivo2MainLevelWidget::ViewModeButton, N::ViewModeButton, "View", 72, "HandleViewModeClicked"},
};
constexpr float ToolbarButtonHeight = 48.f;
constexpr float ToolbarBorderPadding = 12.f;  // left and right inside "MenuBorder"
constexpr float ToolbarSideMargin = 8.f;      // kept free at each viewport edge
}  // namespace

// The tree is built once at creation, before the widget is first shown.
void UDunivo2MainLevelWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  // A tree that already has a root is kept as it is; its buttons are then found by name like the
  // built ones.
  if (!GetRootWidget()) BuildDefaultTree();
}

void UDunivo2MainLevelWidget::NativeConstruct() {
  Super::NativeConstruct();
  LookUpToolbarButtons();
  BindToolbarHandlers();
  Dunivo2Ui::ApplyDefaultFontsToWidgetTree(WidgetTree.Get());
  SyncModeButtons();
  FittedViewportWidth = 0;
  FitToViewportWidth();
}

void UDunivo2MainLevelWidget::NativeTick(const FGeometry& Geometry, float DeltaTime) {
  Super::NativeTick(Geometry, DeltaTime);
  FitToViewportWidth();
}

void UDunivo2MainLevelWidget::FitToViewportWidth() {
  auto* HeightBox = WidgetTree ? WidgetTree->FindWidget<USizeBox>(N::ScrollHeightBox) : nullptr;
  if (!HeightBox) return;
  const float Width = float(Dunivo2Ui::ViewportSizeInUnits(this).X);
  if (Width <= 1.f || std::abs(Width - FittedViewportWidth) < 0.5f) return;
  FittedViewportWidth = Width;
  const float Padding = ToolbarSideMargin * 2 + ToolbarBorderPadding * 2;
  HeightBox->SetMaxDesiredWidth(std::max(Width - Padding, ToolbarButtonHeight));
}

void UDunivo2MainLevelWidget::BuildDefaultTree() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "RootCanvas");
  Tree->RootWidget = Root;

  auto* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), Dunivo2FrameNames::MenuBorder);
  Border->SetBrushColor(FLinearColor(0.04f, 0.05f, 0.07f, 0.92f));
  Border->SetPadding(FMargin(ToolbarBorderPadding, 6, ToolbarBorderPadding, 6));
  UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Border);
  Slot->SetAnchors(FAnchors(0.5f, 0.f));
  Slot->SetAlignment(FVector2D(0.5, 0));
  Slot->SetAutoSize(true);
  Slot->SetPosition(FVector2D(0, 48));

  auto* HeightBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), N::ScrollHeightBox);
  HeightBox->SetHeightOverride(ToolbarButtonHeight);
  Border->SetContent(HeightBox);
  auto* Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), N::MainMenuScroll);
  Scroll->SetOrientation(Orient_Horizontal);
  Scroll->SetScrollBarVisibility(ESlateVisibility::Visible);
  HeightBox->SetContent(Scroll);
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), N::MainMenuRow);
  Scroll->AddChild(Row);

  for (const FToolbarButton& B : ToolbarButtons) {
    Dunivo2Ui::AddSizedButtonToRow(Tree, Row, B.WidgetName, B.Label, B.Width, ToolbarButtonHeight, false);
  }
  Dunivo2Ui::CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2MainLevelWidget::LookUpToolbarButtons() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  for (const FToolbarButton& B : ToolbarButtons) {
    Dunivo2Ui::FindChildInto(Tree, this->*B.Member, B.WidgetName);
  }
  Dunivo2Ui::FindChildInto(Tree, GachWorkspaceButton, N::LegacyWorkspaceButton);
}

void UDunivo2MainLevelWidget::BindToolbarHandlers() {
  for (const FToolbarButton& B : ToolbarButtons) {
    // A missing button is skipped, and AddUnique keeps a repeated construction from making one
    // click fire twice.
    if (UButton* Button = (this->*B.Member).Get()) Button->OnClicked.AddUnique(this, B.Handler);
  }
}

// Lights exactly one of the two buttons. Any mode other than Design, and also a missing
// controller, lights View.
void UDunivo2MainLevelWidget::SyncModeButtons() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  const bool bDesign = Controller && Controller->InteractionMode == EDunivo2InteractionMode::Design;
  Dunivo2Ui::ApplyToggleButtonStyle(DesignModeButton.Get(), bDesign);
  Dunivo2Ui::ApplyToggleButtonStyle(ViewModeButton.Get(), !bDesign);
}

void UDunivo2MainLevelWidget::HandleHomeClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->RequestReturnToMenuLevel();
}
void UDunivo2MainLevelWidget::HandleAnhSangClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenAnhSangWidget();
}
// Opens the workspace on the Vung tab every time, whichever tab was used last.
void UDunivo2MainLevelWidget::HandleGachWorkspaceClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::Vung);
}
void UDunivo2MainLevelWidget::HandleMauSonClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenSonWidget(0);
}
void UDunivo2MainLevelWidget::HandleRenderClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenRenderWidget();
}
void UDunivo2MainLevelWidget::HandleVideoClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenVideoWidget();
}
void UDunivo2MainLevelWidget::HandleLuuClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->RequestSaveProject();
}
void UDunivo2MainLevelWidget::HandleLuuMoiClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->RequestSaveProjectAsNew();
}
void UDunivo2MainLevelWidget::HandleMoFileClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->RequestOpenProjectFile();
}
void UDunivo2MainLevelWidget::HandleLichSuClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->ToggleHistoryWidget();
}
void UDunivo2MainLevelWidget::HandleSettingClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenChatLuongWidget();
}
void UDunivo2MainLevelWidget::HandleCameraClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->OpenCameraWidget();
}
void UDunivo2MainLevelWidget::HandleDesignModeClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) {
    C->SetDesignMode();
    // Has to follow the mode change, because SyncModeButtons reads the mode back from the
    // controller; called first, it would light the old button.
    SyncModeButtons();
  }
}
// Mirror of the design handler. Nothing in this widget polls the mode, so a change made elsewhere
// shows only after another call of SyncModeButtons.
void UDunivo2MainLevelWidget::HandleViewModeClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) {
    C->SetViewMode();
    SyncModeButtons();
  }
}
