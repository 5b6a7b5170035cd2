// The tile size panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidgetNames.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2KichThuocNames;

// Wraps long text inside its slot. A Name is passed only for the two texts that LookUpMembers has
// to find again; the plain labels stay unnamed.
UTextBlock* BodyText(UWidgetTree* Tree, const FString& Text, const FName& Name = NAME_None) {
  UTextBlock* Block = MakeText(Tree, Text, BodyFontSize, "Regular", ButtonLabelColor, Name);
  Block->SetAutoWrapText(true);
  return Block;
}

// Attaches the row to the column before returning it, so rows appear from top to bottom in the
// order of the calls. Below is bottom padding on the row's slot and so sets the gap to the next
// row.
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name = NAME_None, float Below = 8) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 0, 0, Below));
  return Row;
}

// A button of minimum size in a size box added to the row.
UButton* AddButton(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, const FString& Label, float Width,
                   float MinHeight, bool bFill) {
  auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), Name);
  Button->SetContent(MakeButtonLabel(Tree, Label));
  // Buttons start in the unselected look; a button that should look selected is restyled by the
  // caller after this returns.
  ApplyToggleButtonStyle(Button, false);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  // A Width of 0 sets no fixed width. The callers pair it with bFill, so the slot decides: two
  // such buttons share a row equally, and one alone, as in Row3, takes the whole row.
  if (Width > 0) Box->SetWidthOverride(Width);
  Box->SetMinDesiredHeight(MinHeight);
  Box->SetContent(Button);
  UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Box);
  Slot->SetPadding(FMargin(0, 0, 6, 0));
  Slot->SetSize(FSlateChildSize(bFill ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic, 1.f));
  Slot->SetVerticalAlignment(VAlign_Center);
  return Button;
}

// The label takes the spare width and wraps, which pushes the 112 wide box to the right edge, so
// the boxes of one column line up whatever the label length. InputName has to be the name
// LookUpMembers asks for.
void AddInputRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FString& Initial,
                 const FName& InputName) {
  UHorizontalBox* Row = AddRow(Tree, Column);
  UHorizontalBoxSlot* LabelSlot = Row->AddChildToHorizontalBox(BodyText(Tree, Label));
  LabelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  LabelSlot->SetVerticalAlignment(VAlign_Center);
  LabelSlot->SetPadding(FMargin(0, 0, 8, 0));
  auto* Input = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), InputName);
  Input->SetText(Initial);
  // Focusing the box selects its whole content, so typing replaces the old number instead of being
  // inserted into it.
  Input->SetSelectAllTextWhenFocused(true);
  Input->SetForegroundColor(TypedTextColor);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetWidthOverride(112);
  Box->SetMinDesiredHeight(46);
  Box->SetContent(Input);
  Row->AddChildToHorizontalBox(Box)->SetVerticalAlignment(VAlign_Center);
}

// Columns in one row have the same fill weight of 1 and so get equal widths. The right padding is
// added to the last column too.
UVerticalBox* AddColumn(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name) {
  auto* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Column);
  Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Slot->SetPadding(FMargin(0, 0, 10, 0));
  return Column;
}
}  // namespace

void UDunivo2KichThuocWidget::BuildDefaultTree(UWidgetTree* Tree) {
  FFloatingPanelStyle Style = FlushPanelStyle("KichThuocRootCanvas", 760, 54);
  Style.Position = FVector2D(32, 64);
  Style.Height = 500;
  Style.Grip = ETitleGrip::SlimBars;
  Style.ContentPadding = FMargin(14, 10, 14, 12);
  UVerticalBox* Content = BuildFloatingPanelFrame(Tree, "Kích thước và kiểu ốp gạch", Style).Content;

  UHorizontalBox* WallRow = AddRow(Tree, Content, "WallRow");
  UHorizontalBoxSlot* WallLabel =
      WallRow->AddChildToHorizontalBox(MakeText(Tree, "Bề mặt:", TitleFontSize, "Bold", TitleGoldColor));
  WallLabel->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  WallLabel->SetVerticalAlignment(VAlign_Center);
  AddButton(Tree, WallRow, N::TuongButton, "Tường", 128, 48, false);
  AddButton(Tree, WallRow, N::SanButton, "Sàn", 128, 48, false);

  Content->AddChildToVerticalBox(BodyText(Tree, "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng",
                                          N::SelectionInfoText))
      ->SetPadding(FMargin(0, 0, 0, 8));

  UHorizontalBox* Columns = AddRow(Tree, Content, "MainColumns");
  UVerticalBox* Dimensions = AddColumn(Tree, Columns, "DimensionColumn");
  AddInputRow(Tree, Dimensions, "Ron gạch (cm)", "1", N::SpacingTextBox);
  AddInputRow(Tree, Dimensions, "Chiều rộng viên (cm)", "30", N::TileSizeXTextBox);
  AddInputRow(Tree, Dimensions, "Chiều cao viên (cm)", "60", N::TileSizeYTextBox);
  AddInputRow(Tree, Dimensions, "Chiều cao ốp tối đa (cm, 0 = toàn bộ)", "0", N::MaxSurfaceHeightTextBox);
  UVerticalBox* Patterns = AddColumn(Tree, Columns, "PatternColumn");
  Patterns->AddChildToVerticalBox(MakeText(Tree, "Kiểu ốp / lát", TitleFontSize, "Bold", TitleGoldColor))
      ->SetPadding(FMargin(0, 0, 0, 8));
  UHorizontalBox* Row1 = AddRow(Tree, Patterns);
  AddButton(Tree, Row1, N::StraightPatternButton, "Ốp thẳng", 0, 58, true);
  AddButton(Tree, Row1, N::HorizontalStaggerButton, "So le ngang", 0, 58, true);
  UHorizontalBox* Row2 = AddRow(Tree, Patterns);
  AddButton(Tree, Row2, N::VerticalStaggerButton, "So le dọc", 0, 58, true);
  AddButton(Tree, Row2, N::HerringbonePatternButton, "Xương cá 90°", 0, 58, true);
  UHorizontalBox* Row3 = AddRow(Tree, Patterns);
  AddButton(Tree, Row3, N::Herringbone45PatternButton, "Xương cá 45°", 0, 58, true);
  AddInputRow(Tree, Patterns, "Hệ số so le (0 - 0.99)", "0.5", N::StaggerFactorTextBox);

  Content->AddChildToVerticalBox(BodyText(Tree, "Sẵn sàng", N::StatusText))->SetPadding(FMargin(0, 0, 0, 8));
  UHorizontalBox* Actions = AddRow(Tree, Content, "ActionRow");
  ApplyToggleButtonStyle(AddButton(Tree, Actions, N::ApplyButton, "Áp dụng", 0, 54, true), true);
  AddButton(Tree, Actions, N::DeleteButton, "Xóa gạch", 0, 54, true);
  AddButton(Tree, Actions, N::CloseButton, "Đóng", 0, 54, true);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2KichThuocWidget::LookUpMembers() {
  Find(StatusText, N::StatusText);
  Find(SelectionInfoText, N::SelectionInfoText);
  Find(SpacingTextBox, N::SpacingTextBox);
  Find(TileSizeXTextBox, N::TileSizeXTextBox);
  Find(TileSizeYTextBox, N::TileSizeYTextBox);
  Find(StaggerFactorTextBox, N::StaggerFactorTextBox);
  Find(MaxSurfaceHeightTextBox, N::MaxSurfaceHeightTextBox);
  Find(TuongButton, N::TuongButton);
  Find(SanButton, N::SanButton);
  Find(StraightPatternButton, N::StraightPatternButton);
  Find(HorizontalStaggerButton, N::HorizontalStaggerButton);
  Find(VerticalStaggerButton, N::VerticalStaggerButton);
  Find(HerringbonePatternButton, N::HerringbonePatternButton);
  Find(Herringbone45PatternButton, N::Herringbone45PatternButton);
  Find(ApplyButton, N::ApplyButton);
  Find(DeleteButton, N::DeleteButton);
  Find(CloseButton, N::CloseButton);
}
