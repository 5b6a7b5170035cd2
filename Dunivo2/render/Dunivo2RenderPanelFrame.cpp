/*
 * Makes a regular body-size label, restyles it as muted and appends it to a column, where the slot
 * carries the padding; Column must be valid, as it is dereferenced directly.
 */
#include "Dunivo2/render/Dunivo2RenderPanelFrame.h"

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace Dunivo2RenderPanel {
using namespace Dunivo2Ui;

UTextBlock* AddMutedLabel(UWidgetTree* Tree, UVerticalBox* Column, const FString& Text, const FMargin& Padding,
                          const FName& Name) {
  UTextBlock* Label = MakeText(Tree, Text, BodyFontSize, "Regular", MutedTextColor, Name);
  ApplyMutedTextStyle(Label);
  Column->AddChildToVerticalBox(Label)->SetPadding(Padding);
  return Label;
}
}  // namespace Dunivo2RenderPanel
