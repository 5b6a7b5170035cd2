/*
 * Keeps the stack of viewport widgets and drives their layout, ticking and painting, along with
 * keyboard focus, mouse capture and the open drop-down list. Changes are recorded as dirty flags
 * or by bumping the paint generation; LayoutIfNeeded and Paint later do the work once for all of
 * them. Layers hold object pointers, while focus, capture and the drop-down are weak, so a
 * destroyed widget simply reads as none. Widget callbacks can call back in here, so state is
 * updated before they run.
 */
#include "engine/ui/SlateApplication.h"

#include <algorithm>

#include "engine/ui/ComboBoxString.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/UserWidget.h"

FSlateApplication& FSlateApplication::Get() {
  // Never destroyed: objects it still references may be gone by the time statics are torn down.
  static FSlateApplication* const App = new FSlateApplication();
  return *App;
}

// --- viewport -------------------------------------------------------------------

void FSlateApplication::SetViewportSize(const FIntPoint& SizeInPixels) {
  if (ViewportSize == SizeInPixels) return;
  ViewportSize = SizeInPixels;
  // Only noted here; the next LayoutIfNeeded invalidates every layer, so several changes in one
  // frame cost one layout.
  bViewportChanged = true;
  BumpSlatePaintGeneration();
}

void FSlateApplication::SetDPIScale(float InScale) {
  // The scale is a divisor in the unit conversions, so zero and negative values are raised to
  // 0.01.
  InScale = std::max(InScale, 0.01f);
  if (DPIScale == InScale) return;
  DPIScale = InScale;
  bViewportChanged = true;
  BumpSlatePaintGeneration();
}

FVector2D FSlateApplication::GetViewportSizeInSlateUnits() const {
  // 1920x1080 pixels at scale 1.5 are 1280x720 units.
  return FVector2D(ViewportSize.X, ViewportSize.Y) / double(DPIScale);
}

void FSlateApplication::SortLayers() {
  std::stable_sort(Layers.begin(), Layers.end(), [](const FLayer& A, const FLayer& B) {
    // Sequence grows with each added layer, so equal z-orders keep the order in which they were
    // added.
    return A.ZOrder != B.ZOrder ? A.ZOrder < B.ZOrder : A.Sequence < B.Sequence;
  });
}

void FSlateApplication::AddToViewport(UUserWidget* Widget, int32 ZOrder) {
  if (!IsValid(Widget) || IsInViewport(Widget)) return;
  // A widget is shown either inside a parent or as a layer, not both, so it leaves its parent
  // first.
  if (Widget->GetParent()) Widget->RemoveFromParent();
  Layers.push_back({TObjectPtr<UUserWidget>(Widget), ZOrder, NextLayerSequence++});
  SortLayers();
  Widget->InvalidateLayout();
  BumpSlatePaintGeneration();
  // Going live comes last, so code run by it already finds the widget in the viewport.
  Widget->SetLive(true);
}

void FSlateApplication::RemoveFromViewport(UUserWidget* Widget) {
  auto It = std::find_if(Layers.begin(), Layers.end(), [&](const FLayer& L) { return L.Widget.GetRaw() == Widget; });
  if (It == Layers.end()) return;
  TObjectPtr<UUserWidget> Keep = It->Widget;  // alive until its destruct step has run
  Layers.erase(It);
  BumpSlatePaintGeneration();
  // The layer is already gone here, so a handler that asks IsInViewport gets false.
  if (Widget->IsLive()) Widget->SetLive(false);
}

bool FSlateApplication::IsInViewport(const UUserWidget* Widget) const {
  return Widget && std::any_of(Layers.begin(), Layers.end(),
                               [&](const FLayer& L) { return L.Widget.GetRaw() == Widget && L.Widget.Get(); });
}

int32 FSlateApplication::GetViewportZOrder(const UUserWidget* Widget) const {
  if (!Widget) return INDEX_NONE;
  for (const FLayer& L : Layers) {
    if (L.Widget.GetRaw() == Widget && L.Widget.Get()) return L.ZOrder;
  }
  return INDEX_NONE;
}

std::vector<UUserWidget*> FSlateApplication::GetViewportWidgets() const {
  std::vector<UUserWidget*> Out;
  for (const FLayer& L : Layers) {
    if (UUserWidget* W = L.Widget.Get()) Out.push_back(W);
  }
  return Out;
}

void FSlateApplication::RemoveAllViewportWidgets() {
  std::vector<FLayer> Removed;
  // The layers move to a local list first: handlers run by SetLive may add or remove layers
  // without disturbing the loop below.
  Removed.swap(Layers);
  // Reset directly and not through ClearKeyboardFocus or ReleaseMouseCapture, so no focus or
  // capture callbacks run.
  OpenCombo.Reset();
  FocusedWidget.Reset();
  MouseCaptor.Reset();
  HoverPath.clear();
  BumpSlatePaintGeneration();
  for (FLayer& L : Removed) {
    if (UUserWidget* W = L.Widget.Get(); W && W->IsLive()) W->SetLive(false);
  }
}

void FSlateApplication::PruneLayers() {
  std::vector<TObjectPtr<UUserWidget>> Orphans;
  for (auto It = Layers.begin(); It != Layers.end();) {
    UUserWidget* W = It->Widget.Get();
    if (!W || W->HasLostOwner()) {
      // Widgets still alive are only collected here. SetLive can change Layers, which would
      // invalidate the iterator, so it waits until the loop is done.
      if (W) Orphans.push_back(It->Widget);
      It = Layers.erase(It);
      BumpSlatePaintGeneration();
    } else {
      ++It;
    }
  }
  for (auto& W : Orphans) {
    if (W->IsLive()) W->SetLive(false);
  }
}

// --- frame ----------------------------------------------------------------------

namespace {
// Depth first, a user widget before those nested in it. A widget that is not live hides its whole
// subtree from the tick.
void CollectLiveUserWidgets(UWidget* Widget, std::vector<TWeakObjectPtr<UUserWidget>>& Out) {
  if (!Widget || !Widget->IsLive()) return;
  if (auto* User = Cast<UUserWidget>(Widget)) Out.emplace_back(User);
  if (auto* Panel = Cast<UPanelWidget>(Widget)) {
    for (int32 I = 0; I < Panel->GetChildrenCount(); ++I) CollectLiveUserWidgets(Panel->GetChildAt(I), Out);
    return;
  }
  Widget->ForEachLayoutChild([&](UWidget* Child) { CollectLiveUserWidgets(Child, Out); });
}
}  // namespace

void FSlateApplication::Tick(float DeltaSeconds) {
  PruneLayers();
  LayoutIfNeeded();
  // The list is gathered before any tick runs, and weakly: a tick may remove or destroy widgets
  // later in the list, hence the second check on each one.
  std::vector<TWeakObjectPtr<UUserWidget>> ToTick;
  for (const FLayer& L : Layers) CollectLiveUserWidgets(L.Widget.Get(), ToTick);
  for (const auto& Weak : ToTick) {
    UUserWidget* W = Weak.Get();
    if (W && W->IsLive()) W->TickWidget(DeltaSeconds);
  }
  // Ticks may have invalidated widgets, so their changes are laid out within the same frame.
  LayoutIfNeeded();
}

void FSlateApplication::LayoutIfNeeded() {
  FSlateLayoutStats& Stats = FSlateLayoutStats::Get();
  // The counters start over on every call, so they describe the latest call only.
  Stats.Reset();
  // The root geometry starts at pixel 0,0; its size is in slate units and its scale turns them
  // back into pixels.
  const FGeometry ViewportGeometry({0, 0}, GetViewportSizeInSlateUnits(), DPIScale);
  if (bViewportChanged) {
    for (const FLayer& L : Layers) {
      if (UUserWidget* W = L.Widget.Get()) W->InvalidateLayout();
    }
    bViewportChanged = false;
  }
  // Automatic wrapping measures again at the arranged width: a few passes settle it.
  for (int32 Pass = 0; Pass < 4; ++Pass) {
    bool bAnyDirty = false;
    // Indexed, with the size read again each time and the widget pointer copied, so the loop holds
    // up if Layers changes during layout.
    for (size_t I = 0; I < Layers.size(); ++I) {
      TObjectPtr<UUserWidget> W = Layers[I].Widget;
      if (!W || (!W->NeedsPrepass() && !W->NeedsArrange())) continue;
      bAnyDirty = true;
      W->Prepass();
      W->ArrangeWidget(ViewportGeometry);
    }
    // A pass that finds nothing dirty ends the loop, so an unchanged screen costs one look at each
    // layer. Whatever is still dirty after four passes waits for the next call.
    if (!bAnyDirty) break;
  }
}

const FDrawList& FSlateApplication::Paint() {
  // Layout comes before the generation check, so a repaint uses current geometry.
  LayoutIfNeeded();
  // Any visible change must bump the paint generation, or the old list is returned here.
  // bHasPainted forces the first build whatever the generation is.
  if (bHasPainted && PaintedGeneration == GetSlatePaintGeneration()) return DrawList;
  DrawList.Clear();
  FSlatePaintContext Context(DrawList, {0, 0, float(ViewportSize.X), float(ViewportSize.Y)});
  for (size_t I = 0; I < Layers.size(); ++I) {
    if (UUserWidget* W = Layers[I].Widget.Get()) W->Paint(Context);
  }
  // Painted after all layers, so the list lies on top even when its combo box sits in a lower one.
  if (UComboBoxString* Combo = OpenCombo.Get(); Combo && Combo->IsLive()) Combo->PaintList(Context);
  PaintedGeneration = GetSlatePaintGeneration();
  bHasPainted = true;
  return DrawList;
}

// --- focus and capture ---------------------------------------------------------

UWidget* FSlateApplication::GetKeyboardFocusedWidget() const {
  UWidget* W = FocusedWidget.Get();
  return W && W->IsLive() ? W : nullptr;
}

bool FSlateApplication::SetKeyboardFocus(UWidget* Widget, EFocusCause Cause) {
  if (!Widget) {
    ClearKeyboardFocus(Cause);
    return true;
  }
  // A refusal leaves the current focus untouched and sends no events.
  if (!Widget->IsLive() || !Widget->SupportsKeyboardFocus()) return false;
  UWidget* Old = GetKeyboardFocusedWidget();
  if (Old == Widget) return true;
  FocusedWidget = Widget;
  BumpSlatePaintGeneration();
  const FFocusEvent Event(Cause);
  if (Old) Old->NativeOnFocusLost(Event);
  // The focus-lost handler may have moved the focus or removed this widget; then it must not be
  // told that it received focus.
  if (FocusedWidget.Get() == Widget && Widget->IsLive()) Widget->NativeOnFocusReceived(Widget->GetCachedGeometry(), Event);
  return true;
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause Cause) {
  UWidget* Old = GetKeyboardFocusedWidget();
  FocusedWidget.Reset();
  if (!Old) return;
  BumpSlatePaintGeneration();
  Old->NativeOnFocusLost(FFocusEvent(Cause));
}

bool FSlateApplication::HasFocusedDescendants(const UWidget* Widget) const {
  const UWidget* Focused = GetKeyboardFocusedWidget();
  if (!Widget || !Focused || Focused == Widget) return false;
  // The walk starts at the parent, so a widget does not count as its own descendant.
  for (const UWidget* W = Focused->GetLayoutParent(); W; W = W->GetLayoutParent()) {
    if (W == Widget) return true;
  }
  return false;
}

UWidget* FSlateApplication::GetMouseCaptor() const {
  UWidget* W = MouseCaptor.Get();
  return W && W->IsLive() ? W : nullptr;
}

void FSlateApplication::CaptureMouse(UWidget* Widget) {
  UWidget* Old = GetMouseCaptor();
  if (Old == Widget) return;
  // Stored before the old captor is told, so its handler already sees the new one.
  MouseCaptor = Widget;
  if (Old) Old->NativeOnMouseCaptureLost();
}

void FSlateApplication::ReleaseMouseCapture() {
  UWidget* Old = GetMouseCaptor();
  MouseCaptor.Reset();
  if (Old) Old->NativeOnMouseCaptureLost();
}

void FSlateApplication::OnWidgetLeftViewport(UWidget* Widget) {
  // Dropped without callbacks: the widget is on its way out.
  if (FocusedWidget.Get() == Widget) FocusedWidget.Reset();
  if (MouseCaptor.Get() == Widget) MouseCaptor.Reset();
  if (OpenCombo.Get() == Widget) {
    // An open list is part of the picture, so dropping it needs a repaint; dropping focus or
    // capture here does not ask for one.
    OpenCombo.Reset();
    BumpSlatePaintGeneration();
  }
}

// --- drop-down lists --------------------------------------------------------------

void FSlateApplication::OpenComboList(UComboBoxString* Combo) {
  OpenCombo = Combo;
  BumpSlatePaintGeneration();
}

void FSlateApplication::CloseComboList(UComboBoxString* Combo) {
  // A late close from a combo box that no longer owns the open list must not shut another one's.
  if (OpenCombo.Get() != Combo) return;
  OpenCombo.Reset();
  BumpSlatePaintGeneration();
}

UComboBoxString* FSlateApplication::GetOpenComboList() const {
  UComboBoxString* C = OpenCombo.Get();
  return C && C->IsLive() ? C : nullptr;
}

void FSlateApplication::Reset() {
  // Widgets are taken down first, while the remaining state is still intact for their handlers.
  RemoveAllViewportWidgets();
  ViewportSize = {1920, 1080};
  DPIScale = 1.f;
  bViewportChanged = true;
  Modifiers = {};
  CursorPosition = LastCursorPosition = {};
  PressedButtons.clear();
  ConsumedPresses.clear();
  ConsumedKeys.clear();
  ConsumedTouches.clear();
  DrawList.Clear();
  // Makes the next Paint rebuild the list even if the generation has not moved.
  bHasPainted = false;
}
