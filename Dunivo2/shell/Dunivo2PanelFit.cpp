#include "Dunivo2/shell/Dunivo2PanelFit.h"

#include <algorithm>

#include "engine/ui/Border.h"
#include "engine/ui/CanvasPanel.h"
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
  float Limit = float(UWidgetLayoutLibrary::GetViewportSize(Panel).Y) / Scale;
  if (Limit <= 1.f) return;
  Limit *= FitViewportFraction;
  float Available = std::max(Limit - ReservedHeight, FitMinimumAvailableHeight);

  if (auto* PanelSize = Tree->FindWidget<USizeBox>(PanelSizeName)) {
    const float Override = PanelSize->bOverride_HeightOverride ? PanelSize->GetHeightOverride() : 0.f;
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

void FitPanelToViewportWidth(UUserWidget* Panel, const FName& SizeBoxName, float Margin) {
  UWidgetTree* Tree = Panel ? Panel->WidgetTree.Get() : nullptr;
  auto* Menu = Tree ? Tree->FindWidget<UBorder>("MenuBorder") : nullptr;
  auto* Size = Tree ? Tree->FindWidget<USizeBox>(SizeBoxName) : nullptr;
  auto* Slot = Menu ? Cast<UCanvasPanelSlot>(Menu->Slot) : nullptr;
  if (!Slot || !Size || !Size->bOverride_WidthOverride) return;
  const float Scale = std::max(UWidgetLayoutLibrary::GetViewportScale(Panel), 0.01f);
  const float Viewport = float(UWidgetLayoutLibrary::GetViewportSize(Panel).X) / Scale;
  if (Viewport <= 1.f) return;
  const FMargin Padding = Menu->GetPadding();
  const float Frame = float(Padding.Left + Padding.Right);
  const float Width = std::min(Size->GetWidthOverride(), std::max(Viewport - 2 * Margin - Frame, 1.f));
  if (Width < Size->GetWidthOverride()) Size->SetWidthOverride(Width);
  const FVector2D Position = Slot->GetPosition();
  const float Right = float(Position.X) + Width + Frame;
  if (Right > Viewport - Margin) Slot->SetPosition(FVector2D(std::max(Margin, Viewport - Margin - Width - Frame), Position.Y));
}
}  // namespace Dunivo2Ui
