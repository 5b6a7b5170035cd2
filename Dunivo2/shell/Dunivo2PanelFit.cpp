#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"

#include <algorithm>

#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/CanvasPanel.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/UserWidget.h"
#include "engine/ui/WidgetLayoutLibrary.h"

namespace Dunivo2Ui {
namespace {
const FName ContentBorderName = "ContentBorder";
const FName PanelSizeName = "PanelSize";
const FName FitBoxName = "Dunivo2FitBox";

float VerticalPadding(const FMargin& Padding) { return float(Padding.Top + Padding.Bottom); }

float SlotPadding(const UWidget* Child, const UPanelWidget* Parent) {
  if (auto* Border = Cast<UBorder>(Parent)) return VerticalPadding(Border->GetPadding());
  if (auto* Box = Cast<UBoxSlotBase>(Child->Slot)) return VerticalPadding(Box->GetPadding());
  if (auto* Aligned = Cast<UAlignedPanelSlot>(Child->Slot)) return VerticalPadding(Aligned->Padding);
  return 0.f;
}

// The height laid out around From on the way up to Until (or to the canvas the panel sits in):
// paddings, the other rows of vertical boxes, and the top of the canvas slot. Desired sizes
// must be current.
float HeightAround(const UWidget* From, const UWidget* Until) {
  float Height = 0.f;
  for (const UWidget* Child = From; UPanelWidget* Parent = Child->GetParent(); Child = Parent) {
    if (auto* Place = Cast<UCanvasPanelSlot>(Child->Slot)) {
      const FAnchors Anchors = Place->GetAnchors();
      if (!Anchors.IsStretchedVertical() && Anchors.Minimum.Y == 0 && Place->GetAlignment().Y == 0) {
        Height += std::max(float(Place->GetPosition().Y), 0.f);
      }
      break;
    }
    Height += SlotPadding(Child, Parent);
    if (Cast<UVerticalBox>(Parent)) {
      for (const TObjectPtr<UPanelSlot>& Row : Parent->GetSlots()) {
        const UWidget* Other = Row ? Row->Content.Get() : nullptr;
        if (!Other || Other == Child || Other->GetVisibility() == ESlateVisibility::Collapsed) continue;
        Height += float(Other->GetDesiredSize().Y) + SlotPadding(Other, Parent);
      }
    }
    if (Parent == Until) break;
  }
  return Height;
}

bool IsInside(const UWidget* Inner, const UWidget* Outer) {
  for (const UWidget* Up = Inner; Up; Up = Up->GetParent()) {
    if (Up == Outer) return true;
  }
  return false;
}

// The place and frame around PanelSize when it holds the content; 0 otherwise.
float HeightAroundFrame(UWidgetTree* Tree, const UWidget* ContentBorder, const USizeBox* PanelSize) {
  if (!IsInside(ContentBorder, PanelSize)) return 0.f;
  if (Tree->RootWidget) Tree->RootWidget->ForceLayoutPrepass();
  return HeightAround(PanelSize, nullptr);
}
}  // namespace

float ReservedHeightAroundContent(UUserWidget* Panel, float AtLeast) {
  UWidgetTree* Tree = Panel ? Panel->WidgetTree.Get() : nullptr;
  auto* ContentBorder = Tree ? Tree->FindWidget<UBorder>(ContentBorderName) : nullptr;
  if (!ContentBorder) return AtLeast;
  if (Tree->RootWidget) Tree->RootWidget->ForceLayoutPrepass();
  // Inside a size box of fixed height only its own rows count: the box is kept on screen.
  const auto* PanelSize = Tree->FindWidget<USizeBox>(PanelSizeName);
  const bool bFixedFrame = PanelSize && PanelSize->bOverride_HeightOverride && PanelSize->GetHeightOverride() > 0.f &&
                           IsInside(ContentBorder, PanelSize);
  const float Around = VerticalPadding(ContentBorder->GetPadding()) +
                       HeightAround(ContentBorder, bFixedFrame ? PanelSize : nullptr);
  return std::max(AtLeast, Around);
}

void FitPanelToViewportHeight(UUserWidget* Panel, float ReservedHeight) {
  if (!Panel || !Panel->WidgetTree) return;
  UWidgetTree* Tree = Panel->WidgetTree.Get();
  auto* ContentBorder = Tree->FindWidget<UBorder>(ContentBorderName);
  if (!ContentBorder) return;

  float Limit = float(ViewportSizeInUnits(Panel).Y);
  if (Limit <= 1.f) return;
  Limit *= FitViewportFraction;

  float Available = std::max(Limit - ReservedHeight, FitMinimumAvailableHeight);

  if (auto* PanelSize = Tree->FindWidget<USizeBox>(PanelSizeName)) {
    // A size box around the content is limited to what its place and frame leave free.
    const float SizeLimit = std::max(Limit - HeightAroundFrame(Tree, ContentBorder, PanelSize), FitMinimumAvailableHeight);
    const float Override = PanelSize->bOverride_HeightOverride ? PanelSize->GetHeightOverride() : 0.f;
    if (Override > 0.f) {
      const float Clamped = std::min(Override, SizeLimit);
      if (Override > SizeLimit) PanelSize->SetHeightOverride(SizeLimit);
      Available = std::max(std::min(Clamped - ReservedHeight, Available), FitMinimumAvailableHeight);
    } else {
      PanelSize->SetMaxDesiredHeight(SizeLimit);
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

FVector2D ViewportSizeInUnits(UUserWidget* Panel) {
  return UWidgetLayoutLibrary::GetViewportSize(Panel) / double(std::max(UWidgetLayoutLibrary::GetViewportScale(Panel), 0.01f));
}

namespace {
USizeBox* FindSizeBox(UUserWidget* Panel, const FName& Name) {
  UWidgetTree* Tree = Panel ? Panel->WidgetTree.Get() : nullptr;
  return Tree && Name != NAME_None ? Tree->FindWidget<USizeBox>(Name) : nullptr;
}

UCanvasPanelSlot* MenuSlot(UUserWidget* Panel) {
  UWidgetTree* Tree = Panel ? Panel->WidgetTree.Get() : nullptr;
  auto* Menu = Tree ? Tree->FindWidget<UBorder>(Dunivo2FrameNames::MenuBorder) : nullptr;
  return Menu ? Cast<UCanvasPanelSlot>(Menu->Slot) : nullptr;
}

void FitWidth(UUserWidget* Panel, FPanelFit& Fit) {
  if (Fit.Request.WidthSizeBox != NAME_None) FitPanelToViewportWidth(Panel, Fit.Request.WidthSizeBox);
  Fit.Viewport = ViewportSizeInUnits(Panel);
}
}  // namespace

void FitPanelToViewport(UUserWidget* Panel, const FPanelFitRequest& Request, FPanelFit& Fit) {
  if (!Fit.bDesignedSizesKept) {
    const USizeBox* Height = FindSizeBox(Panel, PanelSizeName);
    const USizeBox* Width = FindSizeBox(Panel, Request.WidthSizeBox);
    Fit.DesignedHeight = Height && Height->bOverride_HeightOverride ? Height->GetHeightOverride() : 0.f;
    Fit.DesignedWidth = Width && Width->bOverride_WidthOverride ? Width->GetWidthOverride() : 0.f;
    Fit.bDesignedSizesKept = true;
  }
  Fit.Request = Request;
  Fit.ReservedHeight = ReservedHeightAroundContent(Panel, Request.ReserveAtLeast);
  if (const UCanvasPanelSlot* Slot = MenuSlot(Panel)) Fit.Place = Slot->GetPosition();
  FitPanelToViewportHeight(Panel, Fit.ReservedHeight);
  FitWidth(Panel, Fit);
}

void RefitPanelToViewport(UUserWidget* Panel, FPanelFit& Fit) {
  if (USizeBox* Height = FindSizeBox(Panel, PanelSizeName); Height && Fit.DesignedHeight > 0.f) {
    Height->SetHeightOverride(Fit.DesignedHeight);
  }
  if (USizeBox* Width = FindSizeBox(Panel, Fit.Request.WidthSizeBox); Width && Fit.DesignedWidth > 0.f) {
    Width->SetWidthOverride(Fit.DesignedWidth);
  }
  // The height is measured at the place the reserve was taken, not where a drag left the panel.
  UCanvasPanelSlot* Slot = MenuSlot(Panel);
  const FVector2D Now = Slot ? Slot->GetPosition() : FVector2D();
  if (Slot) Slot->SetPosition(Fit.Place);
  FitPanelToViewportHeight(Panel, Fit.ReservedHeight);
  if (Slot) Slot->SetPosition(Now);
  FitWidth(Panel, Fit);
}

void FitPanelToViewportWidth(UUserWidget* Panel, const FName& SizeBoxName, float Margin) {
  UWidgetTree* Tree = Panel ? Panel->WidgetTree.Get() : nullptr;
  auto* Menu = Tree ? Tree->FindWidget<UBorder>(Dunivo2FrameNames::MenuBorder) : nullptr;
  auto* Size = Tree ? Tree->FindWidget<USizeBox>(SizeBoxName) : nullptr;
  auto* Slot = Menu ? Cast<UCanvasPanelSlot>(Menu->Slot) : nullptr;
  if (!Slot || !Size || !Size->bOverride_WidthOverride) return;
  const float Viewport = float(ViewportSizeInUnits(Panel).X);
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
