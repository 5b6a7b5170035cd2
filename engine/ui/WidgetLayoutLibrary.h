#pragma once
// Viewport queries and slot casts, as static helpers.
#include "engine/ui/SlateEvents.h"

class UObject;
class UWidget;
class UCanvasPanelSlot;
class UVerticalBoxSlot;
class UHorizontalBoxSlot;
class UBorderSlot;
class USizeBoxSlot;
class UScrollBoxSlot;
class UWrapBoxSlot;
class UOverlaySlot;

class UWidgetLayoutLibrary {
 public:
  // Viewport size in pixels.
  static FVector2D GetViewportSize(UObject* WorldContextObject);
  // The DPI scale (1 headless).
  static float GetViewportScale(UObject* WorldContextObject);
  // Mouse position in slate units (pixels / DPI scale).
  static FVector2D GetMousePositionOnViewport(UObject* WorldContextObject);
  // Mouse position in pixels.
  static bool GetMousePositionScaledByDPI(UObject* PlayerController, float& LocationX, float& LocationY);
  static FGeometry GetViewportWidgetGeometry(UObject* WorldContextObject);

  static UCanvasPanelSlot* SlotAsCanvasSlot(UWidget* Widget);
  static UVerticalBoxSlot* SlotAsVerticalBoxSlot(UWidget* Widget);
  static UHorizontalBoxSlot* SlotAsHorizontalBoxSlot(UWidget* Widget);
  static UBorderSlot* SlotAsBorderSlot(UWidget* Widget);
  static USizeBoxSlot* SlotAsSizeBoxSlot(UWidget* Widget);
  static UScrollBoxSlot* SlotAsScrollBoxSlot(UWidget* Widget);
  static UWrapBoxSlot* SlotAsWrapBoxSlot(UWidget* Widget);
  static UOverlaySlot* SlotAsOverlaySlot(UWidget* Widget);
};
