#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"

#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidgetNames.h"
#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasPanel.h"
#include "engine/ui/TextBlock.h"

// BindButtons refers to these handlers by name, so a renamed handler has to change here and there
// together.
D2_REGISTER_FUNCTION(UDunivo2XacNhanWidget, HandleConfirmClicked);
D2_REGISTER_FUNCTION(UDunivo2XacNhanWidget, HandleCancelClicked);

namespace {
namespace N = Dunivo2XacNhanNames;

const FText DefaultConfirmLabel = "Đồng ý";
const FText DefaultCancelLabel = "Hủy";
const FText NoticeCloseLabel = "Đóng";

void SetTextIfPresent(UTextBlock* Text, const FText& Value) {
  if (Text) Text->SetText(Value);
}
}  // namespace

UDunivo2XacNhanWidget::UDunivo2XacNhanWidget() { bIsFocusable = true; }

// The default tree is made before the dialog is first shown.
void UDunivo2XacNhanWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  EnsureUi();
}

void UDunivo2XacNhanWidget::NativeConstruct() {
  Super::NativeConstruct();
  EnsureUi();
  ApplyTexts();
}

void UDunivo2XacNhanWidget::LookUpWidgets() {
  UWidgetTree* Tree = WidgetTree.Get();
  Dunivo2Ui::FindChildInto(Tree, TitleText, N::TitleText);
  Dunivo2Ui::FindChildInto(Tree, MessageText, N::MessageText);
  Dunivo2Ui::FindChildInto(Tree, ConfirmLabelText, N::ConfirmLabelText);
  Dunivo2Ui::FindChildInto(Tree, CancelLabelText, N::CancelLabelText);
  Dunivo2Ui::FindChildInto(Tree, ConfirmButton, N::ConfirmButton);
  Dunivo2Ui::FindChildInto(Tree, CancelButton, N::CancelButton);
}

void UDunivo2XacNhanWidget::BindButtons() {
  Dunivo2Ui::BindClicks(this, {{ConfirmButton, "HandleConfirmClicked"}, {CancelButton, "HandleCancelClicked"}});
}

// The first call decides whether the default tree is needed; later calls only look up members that
// are still empty and bind again. A missing text does not trigger the default tree, but a missing
// button does, since the dialog could not be answered without it.
void UDunivo2XacNhanWidget::EnsureUi() {
  if (bUiReady) {
    LookUpWidgets();
    BindButtons();
    return;
  }
  LookUpWidgets();
  if ((!ConfirmButton || !CancelButton) && WidgetTree) {
    BuildDefaultTree();
    LookUpWidgets();
  }
  Dunivo2Ui::ApplyDefaultFontsToWidgetTree(WidgetTree.Get());
  BindButtons();
  bUiReady = true;
}

void UDunivo2XacNhanWidget::BuildDefaultTree() {
  using namespace Dunivo2Ui;
  UWidgetTree* Tree = WidgetTree.Get();
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "XacNhanRootCanvas");
  Tree->RootWidget = Root;

  auto* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "DimBorder");
  Dim->SetBrushColor(FLinearColor(0, 0, 0, 0.6f));
  Dim->SetPadding(FMargin(0));
  UCanvasPanelSlot* DimSlot = Root->AddChildToCanvas(Dim);
  DimSlot->SetAnchors(FAnchors(0, 0, 1, 1));
  DimSlot->SetOffsets(FMargin(0));

  auto* SizeBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "DialogSizeBox");
  SizeBox->SetWidthOverride(420.f);
  UCanvasPanelSlot* BoxSlot = Root->AddChildToCanvas(SizeBox);
  BoxSlot->SetAnchors(FAnchors(0.5f, 0.5f));
  BoxSlot->SetAlignment(FVector2D(0.5, 0.5));
  BoxSlot->SetAutoSize(true);

  auto* Dialog = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "DialogBorder");
  Dialog->SetBrushColor(FLinearColor(0.07f, 0.08f, 0.11f, 1));
  Dialog->SetPadding(FMargin(20, 18, 20, 18));
  Dialog->SetHorizontalAlignment(HAlign_Fill);
  Dialog->SetVerticalAlignment(VAlign_Fill);
  SizeBox->SetContent(Dialog);

  auto* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "DialogVBox");
  Dialog->SetContent(Column);
  Column->AddChildToVerticalBox(MakeText(Tree, "XÁC NHẬN", TitleFontSize, "Bold", TitleGoldColor, N::TitleText))
      ->SetPadding(FMargin(0, 0, 0, 12));
  UTextBlock* Body = MakeText(Tree, "Bạn có chắc?", BodyFontSize, "Regular", ButtonLabelColor, N::MessageText);
  Body->SetAutoWrapText(true);
  Body->SetWrapTextAt(380.f);
  Column->AddChildToVerticalBox(Body)->SetPadding(FMargin(0, 0, 0, 20));

  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "ButtonRow");
  Column->AddChildToVerticalBox(Row)->SetHorizontalAlignment(HAlign_Right);
  auto AddButton = [&](const char* ButtonName, const char* LabelName, const char* BoxName, const FText& Label,
                       bool bActive) {
    auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), ButtonName);
    Button->SetContent(MakeButtonLabel(Tree, Label, LabelName));
    ApplyToggleButtonStyle(Button, bActive);
    auto* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), BoxName);
    Box->SetMinDesiredWidth(120.f);
    Box->SetMinDesiredHeight(48.f);
    Box->SetContent(Button);
    return Row->AddChildToHorizontalBox(Box);
  };
  AddButton(N::CancelButton, N::CancelLabelText, "CancelSizeBox", DefaultCancelLabel, false)
      ->SetPadding(FMargin(0, 0, 10, 0));
  AddButton(N::ConfirmButton, N::ConfirmLabelText, "ConfirmSizeBox", DefaultConfirmLabel, true);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2XacNhanWidget::ShowConfirm(const FText& InTitle, const FText& InMessage, const FText& InConfirmLabel,
                                        const FText& InCancelLabel) {
  Title = InTitle;
  Message = InMessage;
  ConfirmLabel = InConfirmLabel;
  CancelLabel = InCancelLabel;
  bHasTexts = true;
  // Brings the cancel button back when the same dialog showed a notice before.
  bSingleButton = false;
  EnsureUi();
  ApplyTexts();
}

void UDunivo2XacNhanWidget::ShowInfo(const FText& InTitle, const FText& InMessage) {
  Title = InTitle;
  Message = InMessage;
  ConfirmLabel = NoticeCloseLabel;
  CancelLabel.clear();
  bHasTexts = true;
  bSingleButton = true;
  EnsureUi();
  ApplyTexts();
}

// Either callback may be empty; its button then just closes the dialog.
void UDunivo2XacNhanWidget::SetCallbacks(std::function<void()> InOnConfirm, std::function<void()> InOnCancel) {
  OnConfirm = std::move(InOnConfirm);
  OnCancel = std::move(InOnCancel);
}

void UDunivo2XacNhanWidget::ApplyTexts() {
  // Until a Show call has stored texts, the ones in the tree stay as they are.
  if (!bHasTexts) return;
  SetTextIfPresent(TitleText, Title);
  SetTextIfPresent(MessageText, Message);
  SetTextIfPresent(ConfirmLabelText, ConfirmLabel.empty() ? DefaultConfirmLabel : ConfirmLabel);
  SetTextIfPresent(CancelLabelText, CancelLabel.empty() ? DefaultCancelLabel : CancelLabel);
  // Collapsed rather than hidden, so a notice keeps no gap where the cancel button was.
  const ESlateVisibility CancelVisibility = bSingleButton ? ESlateVisibility::Collapsed : ESlateVisibility::Visible;
  if (CancelButton) CancelButton->SetVisibility(CancelVisibility);
  if (CancelLabelText) CancelLabelText->SetVisibility(CancelVisibility);
}

void UDunivo2XacNhanWidget::Answer(std::function<void()>& Chosen) {
  // Chosen refers to OnConfirm or OnCancel itself, so it must be moved out before both are
  // cleared. Clearing before the call also lets the callback set new callbacks on this dialog
  // without losing them.
  std::function<void()> Taken = std::move(Chosen);
  OnConfirm = nullptr;
  OnCancel = nullptr;
  RemoveFromParent();
  if (Taken) Taken();
}

void UDunivo2XacNhanWidget::HandleConfirmClicked() { Answer(OnConfirm); }
void UDunivo2XacNhanWidget::HandleCancelClicked() { Answer(OnCancel); }
