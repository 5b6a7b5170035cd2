#pragma once
// Controls the glaze and paint panels' code-built trees share: unit sliders with their
// value text, preview images and muted texts. The panel frame is Dunivo2PanelFrame.h's.
#include "engine/ui/SlateTypes.h"

class UHorizontalBox;
class UImage;
class USlider;
class UTextBlock;
class UVerticalBox;
class UWidgetTree;

namespace Dunivo2FinishesUi {
// A muted label, then a row with the slider SliderName (range 0 to 1, filling) and the text ValueName.
USlider* AddUnitSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FName& SliderName,
                          const FName& ValueName);
// The image Name in a Size x Size box added to the row.
UImage* AddPreviewImage(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, float Size);
// A muted, wrapping text added to the column.
UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text);
}  // namespace Dunivo2FinishesUi
