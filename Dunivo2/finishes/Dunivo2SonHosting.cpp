// The controller's side of the paint panel: opening it, its refresh and status
// line, and painting the apply scope with the panel's recipe.
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/Log.h"

namespace {
constexpr int32 SonPanelZOrder = 65;
}  // namespace

// Shows the existing panel or creates one, then brings the selected regions into the scope. If
// creation fails, the undo batch has been opened and design mode set, but the scope is unchanged.
void ADunivo2PlayerController::OpenSonWidget(uint8 SurfaceFilter) {
  BeginUndoBatch("Sơn bề mặt");
  SetDesignMode();
  // This must precede BindController, whose refresh reads the filter back from the controller and
  // would otherwise show the old one.
  PaintSurfaceFilter = SurfaceFilter;
  if (UDunivo2SonWidget* Panel = SonWidget.Get()) {
    Panel->AddToViewport(SonPanelZOrder);
    Panel->BindController(this, SurfaceFilter);
  } else {
    UClass* Class = SonWidgetClass.Get();
    // A configured class that does not derive from the paint panel would make the cast below fail,
    // so the native class takes its place.
    if (!Class || !Class->IsChildOf(UDunivo2SonWidget::StaticClass())) Class = UDunivo2SonWidget::StaticClass();
    auto* Created = Cast<UDunivo2SonWidget>(CreateWidget<UUserWidget>(this, Class));
    if (!Created) {
      D2_LOG(LogDunivo2, Warning, "could not create the paint panel");
      return;
    }
    // Binding before adding to the viewport gives the panel a preset, so NativeConstruct refreshes
    // the controls instead of selecting MenBong over the controller's recipe.
    Created->BindController(this, SurfaceFilter);
    Created->AddToViewport(SonPanelZOrder);
    SonWidget = Created;
  }
  AddSelectedRegionsToApplyScope();
  // The refresh follows the scope change because the buttons depend on the scope. It also writes
  // the status line, which the next call then replaces.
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
