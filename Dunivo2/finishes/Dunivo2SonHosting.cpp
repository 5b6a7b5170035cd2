// The controller's side of the paint panel: opening it, its refresh and status
// line, and painting the apply scope with the panel's recipe.
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"

namespace {
constexpr int32 SonPanelZOrder = 65;
}  // namespace

void ADunivo2PlayerController::OpenSonWidget(uint8 SurfaceFilter) {
  BeginUndoBatch("Sơn bề mặt");
  SetDesignMode();
  PaintSurfaceFilter = SurfaceFilter;
  // A new panel is bound before its first construct; a live one after it is shown again.
  const bool bWasLive = SonWidget.Get() != nullptr;
  auto Bind = [&](UDunivo2SonWidget& Panel) { Panel.BindController(this, SurfaceFilter); };
  UDunivo2SonWidget* Panel = Dunivo2Panels::OpenPanel(this, SonWidgetClass, SonWidget, SonPanelZOrder, Bind);
  if (!Panel) return;
  if (bWasLive) Bind(*Panel);
  AddSelectedRegionsToApplyScope();
  RefreshSonWidget();
  SetSonApplyStatusText("Chế độ Thiết kế — click tường/sàn để áp dụng màu ngay.");
}

bool ADunivo2PlayerController::IsSonWidgetOpen() const {
  const UDunivo2SonWidget* Panel = SonWidget.Get();
  return Panel && Panel->IsInViewport();
}

void ADunivo2PlayerController::RefreshSonWidget() {
  if (UDunivo2SonWidget* Panel = SonWidget.Get()) Panel->RefreshFromController();
}

void ADunivo2PlayerController::SetSonApplyStatusText(const FString& Text) {
  if (UDunivo2SonWidget* Panel = SonWidget.Get()) Panel->SetApplyStatusText(Text);
}

uint8 ADunivo2PlayerController::GetSonSurfaceFilter() const {
  const UDunivo2SonWidget* Panel = SonWidget.Get();
  return Panel ? Panel->SurfaceFilter : PaintSurfaceFilter;
}

bool ADunivo2PlayerController::ApplySonRecipeToScope(FString& OutStatus) {
  UDunivo2SonWidget* Panel = SonWidget.Get();
  // An open panel implies a non-null pointer, so Panel needs no test of its own. OutStatus is left
  // untouched on this return.
  if (!IsSonWidgetOpen() || ApplyScopeSurfaceNames.empty()) return false;
  FDunivo2PaintRecipe Recipe = Panel->EditRecipe;
  Recipe.ActiveTab = Panel->PanelTab;
  const bool bApplied = ApplyPaintRecipeToScope(Recipe, Panel->PanelTab, Panel->SurfaceFilter, OutStatus);
  Panel->ShowApplyResult(OutStatus, bApplied);
  return bApplied;
}
