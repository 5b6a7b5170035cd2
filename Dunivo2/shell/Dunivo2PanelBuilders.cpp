/*
 * Assembles small widget groups in code and returns the inner control, the button or text input,
 * for the caller to use. Private helpers first wrap the control in a size box, then the public
 * builders set the box's limits and put it into a row or column with fixed padding. What goes into
 * the layout is therefore the wrapper, not the returned control. The helpers use the tree
 * unchecked, so the public builders test it first. The last function is a separate hit test on
 * laid-out geometry.
 */
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"

#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditableTextBox.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/WidgetTree.h"

namespace Dunivo2Ui {
namespace {
constexpr float TextInputHeight = 36.f;

// A toggle-styled button holding a label, inside a size box.
USizeBox* MakeSizedButton(UWidgetTree* Tree, const FName& ButtonName, const FString& Label, bool bActive,
                          UButton*& OutButton) {
  // Needs a valid tree. The caller gets two pointers: the returned box, on which it sets minimum
  // sizes and which it adds to a panel, and OutButton, which it passes on to its own caller.
  auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), ButtonName);
  Button->SetContent(MakeButtonLabel(Tree, Label));
  ApplyToggleButtonStyle(Button, bActive);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetContent(Button);
  OutButton = Button;
  return Box;
}

UTextBlock* MakeInputLabel(UWidgetTree* Tree, const FString& Label) {
  auto* Text = Tree->ConstructWidget<UTextBlock>();
  Text->SetText(Label);
  ApplyMutedTextStyle(Text);
  return Text;
}

USizeBox* MakeTextInputBox(UWidgetTree* Tree, const FName& InputName, const FString& InitialText,
                           UEditableTextBox*& OutInput) {
  auto* Input = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), InputName);
  Input->SetText(InitialText);
  // Typing right after focusing replaces the old value instead of adding to it.
  Input->SetSelectAllTextWhenFocused(true);
  Input->SetForegroundColor(TypedTextColor);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  // A fixed height, unlike the minimum used for buttons: a text input does not grow with its
  // content.
  Box->SetHeightOverride(TextInputHeight);
  Box->SetContent(Input);
  OutInput = Input;
  return Box;
}
}  // namespace

UTextBlock* MakeText(UWidgetTree* Tree, const FString& Text, float Size, const FString& Typeface,
                     const FLinearColor& Color, const FName& Name) {
  if (!Tree) return nullptr;
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  Block->SetFont(MakeRobotoFont(Size, Typeface));
  Block->SetColorAndOpacity(Color);
  return Block;
}

UTextBlock* MakeButtonLabel(UWidgetTree* Tree, const FString& Label, const FName& Name) {
  // The null check on the tree is left to MakeText, whose null result is passed on.
  UTextBlock* Text = MakeText(Tree, Label, BodyFontSize, "Regular", ButtonLabelColor, Name);
  if (!Text) return nullptr;
  Text->SetJustification(ETextJustify::Center);
  // A long label wraps to further lines, which is why the button boxes set a minimum height and
  // not a fixed one.
  Text->SetAutoWrapText(true);
  return Text;
}

UButton* AddLabeledButtonToRow(UWidgetTree* Tree, UHorizontalBox* Row, const FName& ButtonName, const FString& Label,
                               bool bActive, float Height) {
  if (!Tree) return nullptr;
  UButton* Button = nullptr;
  USizeBox* Box = MakeSizedButton(Tree, ButtonName, Label, bActive, Button);
  Box->SetMinDesiredHeight(Height);
  // Without a row the button is still created and returned, but its box then belongs to no panel.
  if (Row) {
    UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Box);
    Slot->SetPadding(FMargin(0, 0, 6, 0));
    // Equal weights share the row evenly: three buttons in a row 600 wide get 194 each after their
    // 6 units of right padding. The last button keeps that padding too.
    Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Slot->SetVerticalAlignment(VAlign_Center);
  }
  return Button;
}

UButton* AddSizedButtonToRow(UWidgetTree* Tree, UHorizontalBox* Row, const FName& ButtonName, const FString& Label,
                             float Width, float Height, bool bActive) {
  // Stricter than the filling variant: a missing row returns null before anything is created.
  if (!Tree || !Row) return nullptr;
  UButton* Button = nullptr;
  USizeBox* Box = MakeSizedButton(Tree, ButtonName, Label, bActive, Button);
  Box->SetMinDesiredWidth(Width);
  Box->SetMinDesiredHeight(Height);
  UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Box);
  Slot->SetPadding(FMargin(0, 0, 6, 0));
  // The box takes only the size it wants, at least Width by Height, and leaves the rest of the row
  // free.
  Slot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
  Slot->SetVerticalAlignment(VAlign_Center);
  return Button;
}

UButton* AddLabeledButtonToColumn(UWidgetTree* Tree, UVerticalBox* Column, const FName& ButtonName,
                                  const FString& Label, bool bActive) {
  if (!Tree) return nullptr;
  UButton* Button = nullptr;
  USizeBox* Box = MakeSizedButton(Tree, ButtonName, Label, bActive, Button);
  Box->SetMinDesiredHeight(44.f);
  // As with rows, a missing column leaves the button without a parent but still returns it.
  if (Column) Column->AddChildToVerticalBox(Box)->SetPadding(FMargin(0, 0, 0, 10));
  return Button;
}

UEditableTextBox* AddLabeledTextInputToRow(UWidgetTree* Tree, UHorizontalBox* Row, const FName& InputName,
                                           const FString& Label, const FString& InitialText) {
  if (!Tree) return nullptr;
  // Label and input share a small column of their own, so the row sees one child and both keep the
  // same width.
  auto* Pair = Tree->ConstructWidget<UVerticalBox>();
  Pair->AddChildToVerticalBox(MakeInputLabel(Tree, Label))->SetPadding(FMargin(0, 0, 0, 4));
  UEditableTextBox* Input = nullptr;
  Pair->AddChildToVerticalBox(MakeTextInputBox(Tree, InputName, InitialText, Input));
  if (Row) {
    UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Pair);
    Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Slot->SetPadding(FMargin(0, 0, 8, 0));
  }
  return Input;
}

UEditableTextBox* AddLabeledTextInputToColumn(UWidgetTree* Tree, UVerticalBox* Column, const FName& InputName,
                                              const FString& Label, const FString& InitialText) {
  if (!Tree) return nullptr;
  UTextBlock* Text = MakeInputLabel(Tree, Label);
  UEditableTextBox* Input = nullptr;
  USizeBox* Box = MakeTextInputBox(Tree, InputName, InitialText, Input);
  if (Column) {
    // The order of adding is the order on screen. The small gap of 4 ties the label to its input,
    // and the larger one of 10 separates this pair from the next control.
    Column->AddChildToVerticalBox(Text)->SetPadding(FMargin(0, 0, 0, 4));
    Column->AddChildToVerticalBox(Box)->SetPadding(FMargin(0, 0, 0, 10));
  }
  return Input;
}

bool IsScreenPointInsideGeometry(const FGeometry& Geometry, const FVector2D& ScreenPoint) {
  // This transform consists of a scale and an offset without rotation, so two opposite corners
  // describe the whole rectangle. With offset (100, 50), scale 2 and local size 40 x 20, it runs
  // from (100, 50) to (180, 90).
  const FSlateLayoutTransform Transform = Geometry.GetAccumulatedLayoutTransform();
  const FVector2D TopLeft = Transform.TransformPoint(FVector2D(0, 0));
  const FVector2D BottomRight = Transform.TransformPoint(Geometry.GetLocalSize());
  // All four edges count as inside, so a point on the border shared by two touching widgets
  // matches both. ScreenPoint must be in the same absolute space as the corners.
  return ScreenPoint.X >= TopLeft.X && ScreenPoint.Y >= TopLeft.Y && ScreenPoint.X <= BottomRight.X &&
         ScreenPoint.Y <= BottomRight.Y;
}
}  // namespace Dunivo2Ui
