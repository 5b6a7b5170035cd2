#pragma once
// Controls the glaze and paint panels' code-built trees share: unit sliders with their
// value text, preview images and muted texts. The panel frame is Dunivo2PanelFrame.h's.
#include <functional>
#include <span>
#include <utility>

#include "engine/ui/SlateTypes.h"

class UHorizontalBox;
class UImage;
class USlider;
class UTextBlock;
class UVerticalBox;
class UWidget;
class UWidgetTree;

namespace Dunivo2Ui {
struct FFloatingPanelStyle;
}

namespace Dunivo2FinishesUi {
// The panel's floating column, its title row RowName with the close button "btn_Dong" "Đóng",
// then the help text HelpName; returns the column.
UVerticalBox* AddFinishPanelHead(UWidgetTree* Tree, const Dunivo2Ui::FFloatingPanelStyle& Style, const FName& RowName,
                                 const FString& Title, const FName& HelpName, const FString& HelpText);
// Row Name with bottom padding 8.
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name);
// Row RowName with the scope buttons <Prefix>CaHai "Tường+Sàn" (active), <Prefix>Tuong "Tường", <Prefix>San "Sàn".
void AddSurfaceFilterRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FString& Prefix);
// One row per preset button (name, label) of height 44; "btn_MenBong" starts active.
void AddPresetRows(UWidgetTree* Tree, UVerticalBox* Column,
                   std::span<const std::pair<const char*, const char*>> Presets);
// A muted caption, then a row with the slider SliderName (filling, in a box of minimum height 28)
// and the widget MakeValue builds, in a box ValueWidth wide. Returns the slider.
USlider* AddCaptionedSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Caption,
                               const FName& SliderName, float ValueWidth, const std::function<UWidget*()>& MakeValue);
// A muted label, then a row with the slider SliderName (range 0 to 1, filling) and the text ValueName.
USlider* AddUnitSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FName& SliderName,
                          const FName& ValueName);
// The image Name in a Size x Size box added to the row.
UImage* AddPreviewImage(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, float Size);
// A muted, wrapping text added to the column.
UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text);
}  // namespace Dunivo2FinishesUi
