#pragma once
// Title-bar drag of a floating panel: a left press (or a touch) on the title
// bar starts it, moves place the panel's movable widget (which sits in a
// canvas slot) so that it stays inside the viewport, the release ends it. The
// panel forwards its pointer events here; an unhandled reply means the panel
// falls back to the engine's default handling.
#include "engine/ui/SlateEvents.h"

class UUserWidget;
class UWidget;

struct FDunivo2TitleBarDrag {
  bool bTitleBarDragging = false;
  FVector2D TitleDragStartPointer;
  FVector2D TitleDragStartPosition;
  // The paint panel's variant: pointer travel and limits in pixels, moves accepted with any button.
  bool bPixelSpace = false;

  FReply OnMouseButtonDown(UUserWidget& Panel, UWidget* TitleBar, UWidget* Movable, const FPointerEvent& Event);
  FReply OnTouchStarted(UUserWidget& Panel, UWidget* TitleBar, UWidget* Movable, const FPointerEvent& Event);
  FReply OnMouseMove(UUserWidget& Panel, UWidget* Movable, const FPointerEvent& Event);
  FReply OnTouchMoved(UUserWidget& Panel, UWidget* Movable, const FPointerEvent& Event);
  FReply OnMouseButtonUp(const FPointerEvent& Event);
  FReply OnTouchEnded(const FPointerEvent& Event);

  // Starts a drag when the movable widget sits in a canvas slot.
  void BeginDrag(UWidget* Movable, const FVector2D& PointerScreenPosition);
  // Places the movable widget for the pointer, clamped into the viewport.
  void UpdateDrag(UUserWidget& Panel, UWidget* Movable, const FVector2D& PointerScreenPosition);
  // Position moved so that a movable widget of Size lies inside the viewport: 0 .. max(0, viewport - size).
  FVector2D ClampIntoViewport(UUserWidget& Panel, const FVector2D& Position, const FVector2D& Size) const;

 private:
  FReply PressOnTitleBar(UUserWidget& Panel, UWidget* TitleBar, UWidget* Movable, const FPointerEvent& Event);
  FReply EndDrag();
  // Pointer travel and viewport are divided by this.
  double Scale(UUserWidget& Panel) const;
};
