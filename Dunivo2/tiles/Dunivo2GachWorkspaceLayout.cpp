// The tile workspace's code-built tree, its docking to the viewport edges, dragging
// and the hosted layout of the tool panels.
#include <algorithm>

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"  // the hosted panel classes
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidgetNames.h"
#include "engine/ui/WidgetLayoutLibrary.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2GachWorkspaceNames;
// In layout units, and shared by the built tree and by the floating and right-docked placements,
// so that they agree.
constexpr float PanelWidth = 540.f;

// Both conditions must hold: 700 x 1200 is narrow portrait, while 700 x 600 is too wide for its
// height and 800 x 1200 is not narrow.
bool IsNarrowPortrait(const FVector2D& V) { return V.X < 760 && V.Y > V.X; }

// Collapsed, unlike Hidden, frees the widget's space in the layout. Null is accepted, so the
// result of a failed lookup can be passed in directly.
void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

UTextBlock* MutedText(UWidgetTree* Tree, const FString& Text, const FName& Name = NAME_None) {
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  Block->SetAutoWrapText(true);
  ApplyMutedTextStyle(Block);
  return Block;
}

UButton* AddColumnButton(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Label,
                         bool bActive, float MinHeight, float Below) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>();
  UButton* Button = AddLabeledButtonToRow(Tree, Row, Name, Label, bActive, MinHeight);
  // The row holds a wrapper around the button, so the row's padding is set on the slot of the
  // button's parent. Setting it on the button's own slot would address the wrapper's inside.
  Cast<UHorizontalBoxSlot>(Cast<UWidget>(Button->GetParent())->Slot)->SetPadding(FMargin(0));
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 0, 0, Below));
  return Button;
}

// A host box takes the room left between the tabs and the status line; what it hosts
// scrolls inside it.
UVerticalBox* AddHostBox(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name) {
  auto* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  Box->SetVisibility(ESlateVisibility::Collapsed);
  UVerticalBoxSlot* Slot = Column->AddChildToVerticalBox(Box);
  Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Slot->SetPadding(FMargin(0, 0, 0, 6));
  auto* Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(Name + "Scroll"));
  Scroll->SetAllowOverscroll(false);
  Box->AddChildToVerticalBox(Scroll)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  return Box;
}
}  // namespace

void UDunivo2GachWorkspaceWidget::BuildDefaultTree(UWidgetTree* Tree) {
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), N::RootCanvas);
  Tree->RootWidget = Root;

  auto* Handle = Tree->ConstructWidget<UButton>(UButton::StaticClass(), N::CollapseHandleButton);
  UTextBlock* HandleLabel = MakeText(Tree, "GACH", TitleFontSize, "Bold", TitleGoldColor);
  HandleLabel->SetJustification(ETextJustify::Center);
  Handle->SetContent(HandleLabel);
  ApplyToggleButtonStyle(Handle, true);
  Handle->SetVisibility(ESlateVisibility::Collapsed);
  UCanvasPanelSlot* HandleSlot = Root->AddChildToCanvas(Handle);
  HandleSlot->SetAnchors(FAnchors(1.f, 0.5f));
  HandleSlot->SetAlignment(FVector2D(1, 0.5));
  HandleSlot->SetSize(FVector2D(36, 120));

  auto* Menu = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), Dunivo2FrameNames::MenuBorder);
  Menu->SetPadding(FMargin(12, 10, 12, 10));
  Menu->SetBrushColor(FLinearColor(0.04f, 0.05f, 0.07f, 0.92f));
  UCanvasPanelSlot* MenuSlot = Root->AddChildToCanvas(Menu);
  MenuSlot->SetAnchors(FAnchors(0.f, 0.f));
  MenuSlot->SetAlignment(FVector2D(0, 0));
  MenuSlot->SetAutoSize(false);
  auto* Size = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), N::PanelSizeBox);
  Size->SetWidthOverride(PanelWidth);
  Menu->SetContent(Size);
  auto* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "RootBox");
  Size->SetContent(Column);

  auto* TitleBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), Dunivo2FrameNames::TitleDragBarBorder);
  TitleBorder->SetPadding(FMargin(10, 6, 10, 6));
  TitleBorder->SetBrushColor(FLinearColor(0.08f, 0.11f, 0.14f, 1.f));
  Column->AddChildToVerticalBox(TitleBorder)->SetPadding(FMargin(0, 0, 0, 6));
  auto* TitleBar = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Dunivo2FrameNames::TitleDragBar);
  TitleBorder->SetContent(TitleBar);
  UHorizontalBoxSlot* TitleSlot =
      TitleBar->AddChildToHorizontalBox(MakeText(Tree, "WORKSPACE GACH", TitleFontSize, "Bold", TitleGoldColor, "TitleText"));
  TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  TitleSlot->SetVerticalAlignment(VAlign_Center);
  AddSizedButtonToRow(Tree, TitleBar, N::CollapseButton, "-", 36, 34, false);
  AddSizedButtonToRow(Tree, TitleBar, N::CloseButton, "X", 36, 34, false);

  Column->AddChildToVerticalBox(MutedText(Tree, "...", N::ContextSummaryText))->SetPadding(FMargin(0, 0, 0, 6));

  auto* Tabs = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "TabRow");
  Column->AddChildToVerticalBox(Tabs)->SetPadding(FMargin(0, 0, 0, 8));
  const std::pair<const char*, const char*> TabButtons[] = {
      {N::TabVungButton, "Vung"}, {N::TabKichThuocButton, "Kich thuoc"}, {N::TabMauButton, "Mau"},
      {N::TabMenButton, "Men"}};
  for (const auto& [Name, Label] : TabButtons) {
    UButton* Tab = AddLabeledButtonToRow(Tree, Tabs, Name, Label, false, 44);
    Cast<UHorizontalBoxSlot>(Cast<UWidget>(Tab->GetParent())->Slot)->SetPadding(FMargin(0, 0, 4, 0));
  }

  auto* Vung = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::VungTabBox);
  Column->AddChildToVerticalBox(Vung);
  Vung->AddChildToVerticalBox(MutedText(Tree, "Bam vao tuong/san trong 3D de chon vung."))
      ->SetPadding(FMargin(0, 0, 0, 8));
  auto* Filters = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "VungFilterRow");
  Vung->AddChildToVerticalBox(Filters)->SetPadding(FMargin(0, 0, 0, 8));
  AddSizedButtonToRow(Tree, Filters, N::VungWallButton, "Tuong", 90, 44, true);
  AddSizedButtonToRow(Tree, Filters, N::VungFloorButton, "San", 80, 44, false);
  AddSizedButtonToRow(Tree, Filters, N::VungBothButton, "Ca hai", 90, 44, false);
  Vung->AddChildToVerticalBox(MutedText(Tree, "", N::VungSelectionText))->SetPadding(FMargin(0, 0, 0, 8));
  AddColumnButton(Tree, Vung, N::VungClearButton, "Bo chon het", false, 44, 0);

  AddHostBox(Tree, Column, N::KichThuocHostBox);
  AddHostBox(Tree, Column, N::MauHostBox);
  AddHostBox(Tree, Column, N::MenHostBox);
  Column->AddChildToVerticalBox(MutedText(Tree, "", N::StatusText))->SetPadding(FMargin(0, 0, 0, 6));
  AddColumnButton(Tree, Column, N::PrimaryActionButton, "SINH GACH", true, 48, 0);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2GachWorkspaceWidget::LookUpMembers() {
  Find(RootCanvas, N::RootCanvas);
  Find(PanelSizeBox, N::PanelSizeBox);
  Find(ContextSummaryText, N::ContextSummaryText);
  Find(StatusText, N::StatusText);
  Find(TabVungButton, N::TabVungButton);
  Find(TabKichThuocButton, N::TabKichThuocButton);
  Find(TabMauButton, N::TabMauButton);
  Find(TabMenButton, N::TabMenButton);
  Find(VungTabBox, N::VungTabBox);
  Find(KichThuocHostBox, N::KichThuocHostBox);
  Find(MauHostBox, N::MauHostBox);
  Find(MenHostBox, N::MenHostBox);
  Find(CollapseButton, N::CollapseButton);
  Find(CloseButton, N::CloseButton);
  Find(PrimaryActionButton, N::PrimaryActionButton);
  Find(VungWallButton, N::VungWallButton);
  Find(VungFloorButton, N::VungFloorButton);
  Find(VungBothButton, N::VungBothButton);
  Find(VungSelectionText, N::VungSelectionText);
  Find(VungClearButton, N::VungClearButton);
  Find(CollapseHandleButton, N::CollapseHandleButton);
}

FVector2D UDunivo2GachWorkspaceWidget::GetViewportLayoutSize() const {
  UObject* Context = const_cast<UDunivo2GachWorkspaceWidget*>(this);
  // Viewport size comes in pixels while canvas slots use units scaled for the display: 1920 x 1080
  // at scale 1.5 is 1280 x 720 here. The lower bound of 0.01 prevents a division by zero.
  const double Scale = std::max<double>(UWidgetLayoutLibrary::GetViewportScale(Context), 0.01);
  return UWidgetLayoutLibrary::GetViewportSize(Context) / Scale;
}

// Works from its arguments alone and moves nothing; ApplyDockLayout carries out the result. The
// returned Mode can differ from the one passed in.
FDunivo2WorkspaceDockPlacement UDunivo2GachWorkspaceWidget::ComputeDockPlacement(
    const FVector2D& V, EDunivo2GachWorkspaceDockMode Mode, bool bUserPositioned) {
  using EMode = EDunivo2GachWorkspaceDockMode;
  FDunivo2WorkspaceDockPlacement P;
  // Until the user has dragged the panel, the viewport shape picks the dock side, so a resize can
  // move it from right to bottom. Collapsed is exempt, or the panel would reopen at the next
  // layout.
  if (!bUserPositioned && Mode != EMode::Collapsed) Mode = IsNarrowPortrait(V) ? EMode::DockedBottom : EMode::DockedRight;
  P.Mode = Mode;
  switch (Mode) {
    case EMode::DockedBottom: {
      // Just over half the height, but at least 280: a height of 1000 gives 520 and a top at 472,
      // and a height of 500 gives 280 instead of 260. The 8 units left on each side explain the 16
      // taken off the width.
      const double H = std::max(std::min(V.Y - 48, 0.52 * V.Y), 280.0);
      P.SizeOverride = FVector2D(V.X - 16, H);
      P.Position = FVector2D(8, V.Y - H - 8);
      P.Size = P.SizeOverride;
      break;
    }
    case EMode::Floating:
      // A height of 1000 gives 780, and 400 gives the minimum of 360 instead of 312. Position and
      // Size stay at their defaults, because a floating panel keeps the place it was dragged to.
      P.SizeOverride = FVector2D(PanelWidth, std::max(std::min(0.78 * V.Y, V.Y - 16), 360.0));
      break;
    case EMode::DockedRight:
      // On 1280 x 720 this is 540 x 704 at (732, 8), leaving 8 units at the top, right and bottom.
      P.SizeOverride = FVector2D(PanelWidth, V.Y - 16);
      P.Position = FVector2D(V.X - PanelWidth - 8, 8);
      P.Size = P.SizeOverride;
      break;
    case EMode::Collapsed: {
      const bool bBottom = IsNarrowPortrait(V);
      // Unlike the docked positions, this is an offset from the edge anchor that ApplyDockLayout
      // gives the handle. The bottom handle lies flat, the right one stands upright.
      P.Position = bBottom ? FVector2D(0, -36) : FVector2D(-36, 0);
      P.Size = bBottom ? FVector2D(120, 36) : FVector2D(36, 120);
      break;
    }
  }
  return P;
}

void UDunivo2GachWorkspaceWidget::ApplyDockLayout() {
  UCanvasPanelSlot* Slot = MenuBorder ? Cast<UCanvasPanelSlot>(MenuBorder->Slot) : nullptr;
  if (!Slot || !PanelSizeBox) return;
  const FVector2D V = GetViewportLayoutSize();
  const FDunivo2WorkspaceDockPlacement P = ComputeDockPlacement(V, DockMode, bUserPositioned);
  // Stores the resolved mode, so that later code sees the side actually used.
  DockMode = P.Mode;
  if (DockMode == EDunivo2GachWorkspaceDockMode::Collapsed) {
    SetShown(MenuBorder.Get(), false);
    SetShown(CollapseHandleButton.Get(), true);
    if (auto* HandleSlot = CollapseHandleButton ? Cast<UCanvasPanelSlot>(CollapseHandleButton->Slot) : nullptr) {
      // Has to be the same test on the same size as in ComputeDockPlacement, otherwise the anchor
      // would be on one edge and the offset meant for the other.
      const bool bBottom = IsNarrowPortrait(V);
      HandleSlot->SetAnchors(bBottom ? FAnchors(0.5f, 1.f) : FAnchors(1.f, 0.5f));
      HandleSlot->SetAlignment(bBottom ? FVector2D(0.5, 1) : FVector2D(1, 0.5));
      HandleSlot->SetPosition(P.Position);
      HandleSlot->SetSize(P.Size);
    }
    // The menu's slot is left untouched, so its position survives while it is collapsed.
    return;
  }
  SetShown(MenuBorder.Get(), true);
  SetShown(CollapseHandleButton.Get(), false);
  Slot->SetAnchors(FAnchors(0.f, 0.f));
  Slot->SetAlignment(FVector2D(0, 0));
  Slot->SetAutoSize(false);
  PanelSizeBox->SetWidthOverride(float(P.SizeOverride.X));
  PanelSizeBox->SetHeightOverride(float(P.SizeOverride.Y));
  if (DockMode == EDunivo2GachWorkspaceDockMode::Floating) {
    // The slot takes its size from PanelSizeBox, whose overrides were set just above. Returning
    // before SetPosition keeps the panel where the user dropped it.
    Slot->SetAutoSize(true);
    return;
  }
  Slot->SetPosition(P.Position);
  Slot->SetSize(P.Size);
}

void UDunivo2GachWorkspaceWidget::ApplyHostedLayout(UBorder* Border, UWidgetTree* Tree) {
  if (Border) {
    // Full width, as tall as the content (the host box scrolls what does not fit).
    if (auto* Slot = Cast<UCanvasPanelSlot>(Border->Slot)) {
      Slot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 0.f));
      Slot->SetOffsets(FMargin(0));
      Slot->SetAlignment(FVector2D(0, 0));
      Slot->SetAutoSize(true);
    }
    if (auto* Size = Cast<USizeBox>(Border->GetContent())) {
      Size->ClearWidthOverride();
      Size->ClearHeightOverride();
    }
    Border->SetBrushColor(FLinearColor(0, 0, 0, 0));
    Border->SetPadding(FMargin(0));
  }
  if (!Tree) return;
  SetShown(Tree->FindWidget("TitleBarSize"), false);
  SetShown(Tree->FindWidget(Dunivo2FrameNames::TitleDragBarBorder), false);
  // A title row (the glaze panel's) would keep its close button's height as empty space.
  SetShown(Tree->FindWidget("TopToolbarRow"), false);
  for (const char* Name : {"VBox", "RootBox", "ContentVBox"}) {
    auto* Box = Tree->FindWidget<UVerticalBox>(Name);
    if (!Box) continue;
    for (int32 I = 0; I < Box->GetChildrenCount(); ++I) {
      if (auto* Slot = Cast<UVerticalBoxSlot>(Box->GetChildAt(I)->Slot)) {
        Slot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
      }
    }
  }
}

// --- Dragging: a drag floats the panel; dropping it near the right edge (or, on a narrow
// portrait viewport, near the bottom) docks it again.

void UDunivo2GachWorkspaceWidget::OnTitleBarDragStarted() {
  bUserPositioned = true;
  DockMode = EDunivo2GachWorkspaceDockMode::Floating;
}

void UDunivo2GachWorkspaceWidget::OnTitleBarDragMoved() {
  if (auto* Slot = MenuBorder ? Cast<UCanvasPanelSlot>(MenuBorder->Slot) : nullptr) Slot->SetAutoSize(true);
}

void UDunivo2GachWorkspaceWidget::OnTitleBarDragEnded() {
  const UCanvasPanelSlot* Slot = MenuBorder ? Cast<UCanvasPanelSlot>(MenuBorder->Slot) : nullptr;
  if (!Slot) return;
  const FVector2D V = GetViewportLayoutSize();
  const FVector2D Pos = Slot->GetPosition();
  const FVector2D Size = MenuBorder->GetCachedGeometry().GetLocalSize();
  if (std::abs(Pos.X + Size.X - V.X) < 48 || (Pos.Y + Size.Y > V.Y - 48 && IsNarrowPortrait(V))) {
    bUserPositioned = false;
    ApplyDockLayout();
  }
}
