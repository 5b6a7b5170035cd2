#pragma once
// Pieces of the floating scene-settings panels' code-built trees: the movable
// frame on its canvas, the title bar with its drag grip and the content border.
#include "engine/ui/SlateTypes.h"

class UBorder;
class UTextBlock;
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

class UImage;
class USlider;

namespace Dunivo2FinishesUi {
// Row RowName: "TitleDragBarBorder" (filling, Padding) holding "TitleDragBar" with "TitleText"
// (gold, Bold 18). Callers add their close button to the returned row.
UHorizontalBox* AddTitleRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FString& Title,
                            const FMargin& Padding);
// A muted label, then a row with the slider SliderName (range 0 to 1, filling) and the text ValueName.
USlider* AddUnitSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FName& SliderName,
                          const FName& ValueName);
// The image Name in a Size x Size box added to the row.
UImage* AddPreviewImage(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, float Size);
// A muted, wrapping text added to the column.
UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text);
}  // namespace Dunivo2FinishesUi
