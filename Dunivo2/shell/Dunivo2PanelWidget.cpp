#include "Dunivo2/shell/Dunivo2PanelWidget.h"

#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

#include <cmath>

void UDunivo2PanelWidget::BuildDefaultUi() {
  BuildDefaultTreeIfNone();
  LookUpMembers();
  Find(MenuBorder, Dunivo2FrameNames::MenuBorder);
  Find(TitleDragBarBorder, Dunivo2FrameNames::TitleDragBarBorder);
  Find(TitleDragBar, Dunivo2FrameNames::TitleDragBar);
}

void UDunivo2PanelWidget::BuildDefaultTreeIfNone() {
  if (UWidgetTree* Tree = WidgetTree.Get(); Tree && !Tree->RootWidget) BuildDefaultTree(Tree);
}

UWidget* UDunivo2PanelWidget::GetDragTitleBar() const { return TitleDragBarBorder.Get(); }
UWidget* UDunivo2PanelWidget::GetDragTarget() const { return MenuBorder.Get(); }

void UDunivo2PanelWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  if (BuildsAtCreation()) BuildDefaultUi();
}

void UDunivo2PanelWidget::NativeConstruct() {
  Super::NativeConstruct();
  SetIsFocusable(true);
  BuildDefaultUi();
  BindHandlers();
  Dunivo2Ui::ApplyDefaultFontsToWidgetTree(WidgetTree.Get());
  OnPanelConstructed();
}

void UDunivo2PanelWidget::FitToViewport(const Dunivo2Ui::FPanelFitRequest& Request) {
  Dunivo2Ui::FitPanelToViewport(this, Request, Fit);
  bFitsViewport = true;
}

void UDunivo2PanelWidget::NativeTick(const FGeometry& Geometry, float DeltaTime) {
  Super::NativeTick(Geometry, DeltaTime);
  if (!bFitsViewport) return;
  const FVector2D Now = Dunivo2Ui::ViewportSizeInUnits(this);
  if (Now.X <= 1 || Now.Y <= 1) return;  // no viewport to fit to: keep the fit for the next size
  if (std::abs(Now.X - Fit.Viewport.X) > 1 || std::abs(Now.Y - Fit.Viewport.Y) > 1) RefitToViewport();
}

void UDunivo2PanelWidget::RefitToViewport() {
  Dunivo2Ui::RefitPanelToViewport(this, Fit);
  UWidget* Movable = GetDragTarget();
  auto* Slot = Movable ? Cast<UCanvasPanelSlot>(Movable->Slot) : nullptr;
  if (!Slot) return;
  Movable->ForceLayoutPrepass();  // its size after the fit
  const FVector2D Size = Slot->GetAutoSize() ? Movable->GetDesiredSize() : Slot->GetSize();
  const FVector2D Position = TitleBarDrag.ClampIntoViewport(*this, Slot->GetPosition(), Size);
  if (Position != Slot->GetPosition()) Slot->SetPosition(Position);
}
