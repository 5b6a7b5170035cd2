/*
 * Reads viewport and cursor data from the one FSlateApplication, and narrows a widget's Slot to
 * the slot class of a particular panel. Nothing is stored here, and the context and controller
 * arguments are ignored, so the answers don't depend on who asks. Callers must keep two units
 * apart: raw pixels, and slate units, which are pixels divided by the DPI scale.
 */
#include "engine/ui/WidgetLayoutLibrary.h"

#include "engine/ui/Border.h"
#include "engine/ui/BoxPanels.h"
#include "engine/ui/CanvasPanel.h"
#include "engine/ui/ContainerPanels.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/SlateApplication.h"

FVector2D UWidgetLayoutLibrary::GetViewportSize(UObject*) {
  const FIntPoint S = FSlateApplication::Get().GetViewportSize();
  return {double(S.X), double(S.Y)};
}

float UWidgetLayoutLibrary::GetViewportScale(UObject*) { return FSlateApplication::Get().GetDPIScale(); }

FVector2D UWidgetLayoutLibrary::GetMousePositionOnViewport(UObject*) {
  const FSlateApplication& App = FSlateApplication::Get();
  // With the cursor at pixel (300, 150) and a DPI scale of 1.5 this gives (200, 100).
  return App.GetCursorPos() / double(App.GetDPIScale());
}

// Hands out the raw cursor position without dividing by the scale, narrowed to float; the result
// is true in every case.
bool UWidgetLayoutLibrary::GetMousePositionScaledByDPI(UObject*, float& LocationX, float& LocationY) {
  const FVector2D P = FSlateApplication::Get().GetCursorPos();
  LocationX = float(P.X);
  LocationY = float(P.Y);
  return true;
}

FGeometry UWidgetLayoutLibrary::GetViewportWidgetGeometry(UObject*) {
  const FSlateApplication& App = FSlateApplication::Get();
  return FGeometry({0, 0}, App.GetViewportSizeInSlateUnits(), App.GetDPIScale());
}

// A null widget, an empty Slot or a slot of another panel type gives null, so callers must test
// the result.
UCanvasPanelSlot* UWidgetLayoutLibrary::SlotAsCanvasSlot(UWidget* W) { return W ? Cast<UCanvasPanelSlot>(W->Slot) : nullptr; }
UVerticalBoxSlot* UWidgetLayoutLibrary::SlotAsVerticalBoxSlot(UWidget* W) { return W ? Cast<UVerticalBoxSlot>(W->Slot) : nullptr; }
UHorizontalBoxSlot* UWidgetLayoutLibrary::SlotAsHorizontalBoxSlot(UWidget* W) {
  return W ? Cast<UHorizontalBoxSlot>(W->Slot) : nullptr;
}
UBorderSlot* UWidgetLayoutLibrary::SlotAsBorderSlot(UWidget* W) { return W ? Cast<UBorderSlot>(W->Slot) : nullptr; }
USizeBoxSlot* UWidgetLayoutLibrary::SlotAsSizeBoxSlot(UWidget* W) { return W ? Cast<USizeBoxSlot>(W->Slot) : nullptr; }
UScrollBoxSlot* UWidgetLayoutLibrary::SlotAsScrollBoxSlot(UWidget* W) { return W ? Cast<UScrollBoxSlot>(W->Slot) : nullptr; }
UWrapBoxSlot* UWidgetLayoutLibrary::SlotAsWrapBoxSlot(UWidget* W) { return W ? Cast<UWrapBoxSlot>(W->Slot) : nullptr; }
UOverlaySlot* UWidgetLayoutLibrary::SlotAsOverlaySlot(UWidget* W) { return W ? Cast<UOverlaySlot>(W->Slot) : nullptr; }
