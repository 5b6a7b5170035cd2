#include "Dunivo2/shell/Dunivo2HistoryWidget.h"

#include "Dunivo2/shell/Dunivo2HistoryWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/core/StringUtil.h"

D2_AUTO_REGISTER_CLASS(UDunivo2HistoryRowForwarder);
D2_AUTO_REGISTER_CLASS(UDunivo2HistoryWidget);
D2_REGISTER_FUNCTION(UDunivo2HistoryRowForwarder, HandleClicked);
D2_REGISTER_FUNCTION(UDunivo2HistoryWidget, HandleCloseClicked);

const FVector2D UDunivo2HistoryWidget::ViewportPosition{60, 120};
const FLinearColor UDunivo2HistoryWidget::CurrentRowColor{0.16f, 0.34f, 0.55f, 1.f};
const FLinearColor UDunivo2HistoryWidget::RedoRowColor{0.10f, 0.10f, 0.11f, 1.f};
const FLinearColor UDunivo2HistoryWidget::UndoRowColor{0.12f, 0.12f, 0.14f, 1.f};

namespace {
const FLinearColor White{1.f, 1.f, 1.f, 1.f};

UDunivo2UndoSubsystem* FindUndo(const UUserWidget& Panel) {
  return FindUndoService(Panel.GetOwningPlayer<ADunivo2PlayerController>());
}

FSlateBrush Tinted(const FSlateBrush& Base, const FLinearColor& C, float Scale) {
  FSlateBrush Brush = Base;
  // Alpha is scaled along with the colour. A hovered current row has red 0.16 * 1.35 = 0.216.
  Brush.TintColor = FLinearColor(C.R * Scale, C.G * Scale, C.B * Scale, C.A * Scale);
  return Brush;
}

// Removes the panel and drops the controller's reference to it.
void ClosePanel(UDunivo2HistoryWidget& Panel) {
  Panel.RemoveFromParent();
  auto* Controller = Panel.GetOwningPlayer<ADunivo2PlayerController>();
  // The reference is dropped only if it still points to this panel, so closing an older one does
  // not lose a newer one.
  if (Controller && Controller->HistoryWidget.Get() == &Panel) Controller->HistoryWidget = nullptr;
}
}  // namespace

UTextBlock* UDunivo2HistoryWidget::MakeHistoryText(UWidgetTree* Tree, const FString& Text, float Size,
                                                   const FLinearColor& Color) {
  return Dunivo2Ui::MakeText(Tree, Text, Size, "Regular", Color);
}

void UDunivo2HistoryWidget::NativeConstruct() {
  Super::NativeConstruct();
  // Already true when ToggleHistoryWidget built the tree beforehand; that method then fills the
  // rows itself.
  if (bHistoryBuilt) return;
  BuildHistoryTree();
  RefreshHistoryRows();
}

void UDunivo2HistoryWidget::BuildHistoryTree() {
  if (bHistoryBuilt) return;
  if (!WidgetTree) WidgetTree = NewObject<UWidgetTree>(this, "Dunivo2HistoryWidgetTree");
  UWidgetTree* Tree = WidgetTree.Get();
  // The canvas places the panel in the viewport; it catches no clicks itself.
  auto* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "HistoryCanvas");
  Tree->RootWidget = Canvas;
  auto* Root = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), Dunivo2HistoryNames::HistoryRoot);
  Root->SetWidthOverride(320);
  Root->SetHeightOverride(420);
  UCanvasPanelSlot* Placement = Canvas->AddChildToCanvas(Root);
  Placement->SetAutoSize(true);
  Placement->SetPosition(ViewportPosition);

  auto* Border = Tree->ConstructWidget<UBorder>();
  Border->SetBrushColor(FLinearColor(0.06f, 0.06f, 0.07f, 0.94f));
  Border->SetPadding(FMargin(10));
  Root->SetContent(Border);
  auto* Column = Tree->ConstructWidget<UVerticalBox>();
  Border->SetContent(Column);

  auto* Header = Tree->ConstructWidget<UHorizontalBox>();
  TitleRow = Header;
  Column->AddChildToVerticalBox(Header);
  TitleText = MakeHistoryText(Tree, "Lịch sử", 14, White);
  UHorizontalBoxSlot* TitleSlot = Header->AddChildToHorizontalBox(TitleText.Get());
  TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  TitleSlot->SetVerticalAlignment(VAlign_Center);
  CloseButton = Tree->ConstructWidget<UButton>();
  CloseButton->SetContent(MakeHistoryText(Tree, "✕", 12, White));
  CloseButton->OnClicked.AddUnique(this, "HandleCloseClicked");
  Header->AddChildToHorizontalBox(CloseButton.Get());

  RowsScrollBox = Tree->ConstructWidget<UScrollBox>();
  UVerticalBoxSlot* RowsSlot = Column->AddChildToVerticalBox(RowsScrollBox.Get());
  RowsSlot->SetPadding(FMargin(0, 8, 0, 0));
  RowsSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Dunivo2Ui::CheckCodeBuiltChildren(Tree, Dunivo2HistoryNames::CodeBuilt);
  bHistoryBuilt = true;
}

void UDunivo2HistoryWidget::RefreshHistoryRows() {
  // Does nothing if the tree exists, so a refresh may be called at any time.
  BuildHistoryTree();
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree || !RowsScrollBox) return;
  RowsScrollBox->ClearChildren();
  // Cleared together with the rows, since each forwarder carries an index that is only right for
  // the list it was made from.
  RowForwarders.clear();
  UDunivo2UndoSubsystem* Undo = FindUndo(*this);
  if (!Undo) return;

  const std::vector<FDunivo2UndoEntry>& Entries = Undo->GetEntries();
  const int32 Current = Undo->GetCurrentIndex();
  const int32 Saved = Undo->GetSavedIndex();
  // The index is zero-based, so entry 2 of 5 reads "(3/5)".
  if (TitleText) TitleText->SetText(Printf("Lịch sử  (%d/%d)", Current + 1, static_cast<int32>(Entries.size())));

  // Walks backwards to put the newest entry on top. With five entries and Current at 2, rows 4 and
  // 3 are redo, 2 is current, and 1 and 0 are undo.
  for (int32 Index = static_cast<int32>(Entries.size()) - 1; Index >= 0; --Index) {
    const FDunivo2UndoEntry& Entry = Entries[Index];
    const bool bRedo = Index > Current;
    const FLinearColor RowColor = Index == Current ? CurrentRowColor : (bRedo ? RedoRowColor : UndoRowColor);
    auto* Button = Tree->ConstructWidget<UButton>();
    // Works on a copy of the button's style, so the brushes keep everything but their tint.
    FButtonStyle Style = Button->GetStyle();
    Style.SetNormal(Tinted(Style.Normal, RowColor, 1.f))
        .SetHovered(Tinted(Style.Hovered, RowColor, 1.35f))
        .SetPressed(Tinted(Style.Pressed, RowColor, 0.8f));
    Button->SetStyle(Style);

    auto* Row = Tree->ConstructWidget<UHorizontalBox>();
    Button->SetContent(Row);
    const FString Label = Index == Saved ? "● " + Entry.Label : Entry.Label;
    const FLinearColor LabelColor = bRedo ? FLinearColor(0.55f, 0.55f, 0.55f, 1.f) : White;
    UHorizontalBoxSlot* LabelSlot = Row->AddChildToHorizontalBox(MakeHistoryText(Tree, Label, 11, LabelColor));
    LabelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    LabelSlot->SetVerticalAlignment(VAlign_Center);
    LabelSlot->SetPadding(FMargin(6, 4, 6, 4));
    UHorizontalBoxSlot* TimeSlot = Row->AddChildToHorizontalBox(
        MakeHistoryText(Tree, Entry.Time.ToString("%H:%M:%S"), 9, FLinearColor(0.6f, 0.6f, 0.6f, 1.f)));
    TimeSlot->SetVerticalAlignment(VAlign_Center);
    TimeSlot->SetPadding(FMargin(4, 4, 6, 4));

    // A new forwarder per row, kept in RowForwarders so that the panel holds on to it while the
    // row is shown.
    auto* Forwarder = NewObject<UDunivo2HistoryRowForwarder>(this);
    Forwarder->Owner = this;
    Forwarder->EntryIndex = Index;
    Button->OnClicked.AddUnique(Forwarder, "HandleClicked");
    RowForwarders.push_back(Forwarder);
    RowsScrollBox->AddChild(Button);
  }
}

void UDunivo2HistoryWidget::HandleCloseClicked() { ClosePanel(*this); }

UWidget* UDunivo2HistoryWidget::Movable() const { return GetWidgetFromName(Dunivo2HistoryNames::HistoryRoot); }


void UDunivo2HistoryRowForwarder::HandleClicked() {
  // Weak, so a click that arrives after the panel is gone does nothing.
  UDunivo2HistoryWidget* Panel = Owner.Get();
  if (!Panel) return;
  UDunivo2UndoSubsystem* Undo = FindUndo(*Panel);
  auto* Controller = Panel->GetOwningPlayer<ADunivo2PlayerController>();
  if (!Undo || !Controller) return;
  // The refresh removes this forwarder from RowForwarders, so no member may be used after it. A
  // jump that fails leaves the rows as they are.
  if (Undo->JumpTo(Controller, EntryIndex)) Panel->RefreshHistoryRows();
}

void ADunivo2PlayerController::ToggleHistoryWidget() {
  if (UDunivo2HistoryWidget* Open = HistoryWidget.Get()) {
    ClosePanel(*Open);
    return;
  }
  auto* Panel = CreateWidget<UDunivo2HistoryWidget>(this);
  if (!Panel) return;
  HistoryWidget = Panel;
  // Built before the panel enters the viewport, so NativeConstruct finds the tree ready and the
  // rows are filled by the call below.
  Panel->BuildHistoryTree();
  Panel->AddToViewport(UDunivo2HistoryWidget::ViewportZOrder);
  Panel->RefreshHistoryRows();
}

void ADunivo2PlayerController::RefreshHistoryWidget() {
  // Does nothing while the panel is closed, so callers need not check first.
  if (UDunivo2HistoryWidget* Panel = HistoryWidget.Get()) Panel->RefreshHistoryRows();
}

UWidget* UDunivo2HistoryWidget::GetDragTitleBar() const { return TitleRow.Get(); }
// The title row is the handle, but the whole sized box moves with it.
UWidget* UDunivo2HistoryWidget::GetDragTarget() const { return Movable(); }
