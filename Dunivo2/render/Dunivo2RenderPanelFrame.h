#pragma once
// The frame the render and video panels share: a canvas holding the movable border
// "MenuBorder" at (60, 60), the size box "PanelSize" of a fixed width, the title bar
// "TitleDragBarBorder" / "TitleDragBar" with its title and "CloseButton", and the
// "ContentBorder" around the column "ContentVBox".
#include "engine/ui/SlateTypes.h"

class UBorder;
class UTextBlock;
class UVerticalBox;
class UWidgetTree;

namespace Dunivo2RenderPanel {
struct FPanelFrame {
  UVerticalBox* RootBox = nullptr;  // title bar, then the content border; panels may add below
  UVerticalBox* Content = nullptr;  // "ContentVBox"
};
// Builds the frame as the tree's root; empty without a tree.
FPanelFrame BuildPanelFrame(UWidgetTree* Tree, const FString& Title, float Width);

UBorder* MakeBorder(UWidgetTree* Tree, const FName& Name, const FMargin& Padding, const FLinearColor& Color);
// A muted label added to the column with the given padding.
UTextBlock* AddMutedLabel(UWidgetTree* Tree, UVerticalBox* Column, const FString& Text, const FMargin& Padding,
                          const FName& Name = NAME_None);
}  // namespace Dunivo2RenderPanel
