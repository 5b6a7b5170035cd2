/*
 * Caps a panel's height to the viewport and lets its content scroll. The limit is worked out first
 * in unscaled units and applied to the outer size box when there is one; what remains after the
 * caller's reserved height caps an inner box around the content. That inner box is recognised by
 * its name, which is how a repeated call avoids wrapping the content twice.
 */
#include "Dunivo2/shell/Dunivo2PanelFit.h"

#include <algorithm>

#include "engine/ui/Border.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/UserWidget.h"
#include "engine/ui/WidgetLayoutLibrary.h"

namespace Dunivo2Ui {
namespace {
const FName ContentBorderName = "ContentBorder";
const FName PanelSizeName = "PanelSize";
const FName FitBoxName = "Dunivo2FitBox";
}  // namespace

void FitPanelToViewportHeight(UUserWidget* Panel, float ReservedHeight) {
  if (!Panel || !Panel->WidgetTree) return;
  UWidgetTree* Tree = Panel->WidgetTree.Get();
  auto* ContentBorder = Tree->FindWidget<UBorder>(ContentBorderName);
  if (!ContentBorder) return;

  const float Scale = std::max(UWidgetLayoutLibrary::GetViewportScale(Panel), 0.01f);
  // Pixels become layout units: 1080 pixels at scale 1.5 give 720, and the 0.92 fraction leaves
  // 662.4. With 100 reserved, 562.4 remains for the content.
  float Limit = float(UWidgetLayoutLibrary::GetViewportSize(Panel).Y) / Scale;
  if (Limit <= 1.f) return;
  Limit *= FitViewportFraction;
  float Available = std::max(Limit - ReservedHeight, FitMinimumAvailableHeight);

  if (auto* PanelSize = Tree->FindWidget<USizeBox>(PanelSizeName)) {
    const float Override = PanelSize->bOverride_HeightOverride ? PanelSize->GetHeightOverride() : 0.f;
    // A fixed height below the limit also shrinks the content: an override of 500 with 100
    // reserved allows 400 instead of 562.4.
    if (Override > 0.f) {
      const float Clamped = std::min(Override, Limit);
      if (Override > Limit) PanelSize->SetHeightOverride(Limit);
      Available = std::max(std::min(Clamped - ReservedHeight, Available), FitMinimumAvailableHeight);
    } else {
      PanelSize->SetMaxDesiredHeight(Limit);
    }
  }

  UWidget* Content = ContentBorder->GetContent();
  if (auto* FitBox = Cast<USizeBox>(Content); FitBox && FitBox->GetName() == FitBoxName) {
    FitBox->SetMaxDesiredHeight(Available);
    return;
  }
  if (!Content) return;

  auto* FitBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FitBoxName);
  FitBox->SetMaxDesiredHeight(Available);
  auto* Scroll = Tree->ConstructWidget<UScrollBox>();
  Scroll->SetOrientation(Orient_Vertical);
  Scroll->SetScrollBarVisibility(ESlateVisibility::Visible);
  Scroll->SetAllowOverscroll(false);
  TObjectPtr<UWidget> Keep(Content);  // alive while it moves between parents
  ContentBorder->SetContent(FitBox);
  Scroll->AddChild(Content);
  FitBox->SetContent(Scroll);
}
}  // namespace Dunivo2Ui
