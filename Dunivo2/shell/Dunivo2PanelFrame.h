#pragma once
// The frame of a floating panel built in code: a root canvas holding the movable
// border "MenuBorder", a size box, the panel's column, the title bar
// "TitleDragBarBorder" / "TitleDragBar" with "TitleText" (the drag-bar names the
// title-bar drag looks up), an optional "CloseButton" and the "ContentBorder"
// around the column "ContentVBox".
#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"
#include "engine/ui/SlateTypes.h"

class UBorder;
class UHorizontalBox;
class USizeBox;
class UVerticalBox;
class UWidgetTree;

namespace Dunivo2Ui {
// The grip drawn left of the title: none, three bordered bars (24 x 6 with the border's own
// padding, 1.5 apart, slot padding (0, 2, 10, 2)), or three bare 16 x 2 bars (1 apart, (0, 0, 10, 0)).
enum class ETitleGrip : uint8 { None, BorderedBars, SlimBars };

struct FFloatingPanelStyle {
  FName RootName = "RootCanvas";
  FMargin MenuPadding{12, 10, 12, 10};
  FLinearColor MenuColor{0.04f, 0.05f, 0.07f, 0.92f};
  FVector2D Position{60, 60};
  FName SizeBoxName = "PanelSize";
  float Width = 0.f;   // no width override when 0
  float Height = 0.f;  // no height override when 0
  FName ColumnName = "RootBox";
  // The title bar's size box, its height and the padding inside "TitleDragBarBorder".
  FName TitleSizeName = NAME_None;
  float TitleHeight = 50.f;
  FMargin TitlePadding{12, 8, 12, 8};
  ETitleGrip Grip = ETitleGrip::None;
  bool bTitleFills = true;    // "TitleText" fills the bar (else automatic width)
  bool bCloseButton = false;  // "CloseButton" "X" of 40 x 34 at the bar's end
  FMargin ContentPadding{14, 12, 14, 12};
  bool bContentFills = true;  // "ContentBorder" fills the column's remaining height
};

// The flush dark frame of the camera, quality and tile-size panels: no border padding, at
// (48, 96), "PanelSizeBox" Width wide, "VBox", and "TitleBarSize" TitleHeight high with the grip.
FFloatingPanelStyle FlushPanelStyle(const FName& RootName, float Width, float TitleHeight);

struct FFloatingPanelFrame {
  UBorder* Menu = nullptr;          // "MenuBorder"
  USizeBox* PanelSize = nullptr;    // Style.SizeBoxName
  UVerticalBox* Column = nullptr;   // Style.ColumnName: title bar, then the content border; panels may add below
  UHorizontalBox* TitleBar = nullptr;  // "TitleDragBar"
  UVerticalBox* Content = nullptr;  // "ContentVBox"
};

// The root canvas, "MenuBorder", the size box and the column, without title bar or content
// border; the tree's root. Leaves TitleBar and Content empty; all empty without a tree.
FFloatingPanelFrame AddFloatingPanelColumn(UWidgetTree* Tree, const FFloatingPanelStyle& Style);
// The whole frame with its title bar and content border, as the tree's root; empty without a tree.
FFloatingPanelFrame BuildFloatingPanelFrame(UWidgetTree* Tree, const FString& Title, const FFloatingPanelStyle& Style);

// A title row for panels without the sized title bar: row RowName (padding (0, 0, 0, 8)) holding
// "TitleDragBarBorder" (filling, Padding) with "TitleDragBar" and "TitleText". Callers add their
// close button to the returned row.
UHorizontalBox* AddTitleRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FString& Title,
                            const FMargin& Padding);
}  // namespace Dunivo2Ui
