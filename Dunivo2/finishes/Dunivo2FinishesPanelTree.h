#pragma once
// Pieces of the floating scene-settings panels' code-built trees: the movable
// frame on its canvas, the title bar with its drag grip and the content border.
#include "engine/ui/SlateTypes.h"

class UBorder;
class UHorizontalBox;
class UVerticalBox;
class UWidgetTree;

namespace Dunivo2FinishesUi {
// The root canvas RootName holding the movable border "MenuBorder" (auto size, at Position).
UBorder* AddFloatingFrame(UWidgetTree* Tree, const FName& RootName, const FMargin& Padding, const FLinearColor& Color,
                          const FVector2D& Position);
// "TitleDragBarBorder" in a size box of height BarHeight holding "TitleDragBar": an optional grip
// column, then "TitleText" (gold, Bold 18, filling). Returns the title bar.
UHorizontalBox* AddTitleBar(UWidgetTree* Tree, UVerticalBox* Column, const FName& SizeBoxName, const FMargin& Padding,
                            float BarHeight, const FString& Title, bool bWithGrip);
// "ContentBorder" filling the column's remaining height, holding the returned "ContentVBox".
UVerticalBox* AddContentBorder(UWidgetTree* Tree, UVerticalBox* Column, const FMargin& Padding);
}  // namespace Dunivo2FinishesUi
