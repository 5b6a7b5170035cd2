#include "Dunivo2/shell/Dunivo2TitleBarDrag.h"

#include <algorithm>

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "engine/ui/CanvasPanel.h"
#include "engine/ui/UserWidget.h"
#include "engine/ui/WidgetLayoutLibrary.h"

FReply FDunivo2TitleBarDrag::PressOnTitleBar(UUserWidget& Panel, UWidget* TitleBar, UWidget* Movable,
                                             const FPointerEvent& Event) {
  if (!TitleBar ||
      !Dunivo2Ui::IsScreenPointInsideGeometry(TitleBar->GetCachedGeometry(), Event.GetScreenSpacePosition())) {
    return FReply::Unhandled();
  }
  BeginDrag(Movable, Event.GetScreenSpacePosition());
  // The capture keeps moves and the release coming to the panel when the pointer leaves the title
  // bar during a fast drag.
  return FReply::Handled().CaptureMouse(Panel.TakeWidget());
}

FReply FDunivo2TitleBarDrag::OnMouseButtonDown(UUserWidget& Panel, UWidget* TitleBar, UWidget* Movable,
                                               const FPointerEvent& Event) {
  if (Event.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
  return PressOnTitleBar(Panel, TitleBar, Movable, Event);
}

FReply FDunivo2TitleBarDrag::OnTouchStarted(UUserWidget& Panel, UWidget* TitleBar, UWidget* Movable,
                                            const FPointerEvent& Event) {
  return PressOnTitleBar(Panel, TitleBar, Movable, Event);
}

FReply FDunivo2TitleBarDrag::OnMouseMove(UUserWidget& Panel, UWidget* Movable, const FPointerEvent& Event) {
  // Outside pixel space, a move without the left button held is refused but does not end the drag;
  // only EndDrag clears the flag.
  if (!bTitleBarDragging || (!bPixelSpace && !Event.IsMouseButtonDown(EKeys::LeftMouseButton))) {
    return FReply::Unhandled();
  }
  UpdateDrag(Panel, Movable, Event.GetScreenSpacePosition());
  return FReply::Handled();
}

FReply FDunivo2TitleBarDrag::OnTouchMoved(UUserWidget& Panel, UWidget* Movable, const FPointerEvent& Event) {
  if (!bTitleBarDragging) return FReply::Unhandled();
  UpdateDrag(Panel, Movable, Event.GetScreenSpacePosition());
  return FReply::Handled();
}

FReply FDunivo2TitleBarDrag::EndDrag() {
  if (!bTitleBarDragging) return FReply::Unhandled();
  bTitleBarDragging = false;
  return FReply::Handled().ReleaseMouseCapture();
}

FReply FDunivo2TitleBarDrag::OnMouseButtonUp(const FPointerEvent&) { return EndDrag(); }
FReply FDunivo2TitleBarDrag::OnTouchEnded(const FPointerEvent&) { return EndDrag(); }

void FDunivo2TitleBarDrag::BeginDrag(UWidget* Movable, const FVector2D& PointerScreenPosition) {
  UCanvasPanelSlot* Slot = Movable ? Cast<UCanvasPanelSlot>(Movable->Slot) : nullptr;
  // Without a canvas slot there is no position to change, so the flag stays false and later moves
  // go unhandled.
  if (!Slot) return;
  bTitleBarDragging = true;
  TitleDragStartPointer = PointerScreenPosition;
  TitleDragStartPosition = Slot->GetPosition();
}

void FDunivo2TitleBarDrag::UpdateDrag(UUserWidget& Panel, UWidget* Movable, const FVector2D& PointerScreenPosition) {
  if (!bTitleBarDragging || !Movable) return;
  auto* Slot = Cast<UCanvasPanelSlot>(Movable->Slot);
  if (!Slot) return;
  const double S = Scale(Panel);
  const double X = (PointerScreenPosition.X - TitleDragStartPointer.X) / S + TitleDragStartPosition.X;
  const double Y = (PointerScreenPosition.Y - TitleDragStartPointer.Y) / S + TitleDragStartPosition.Y;
  Slot->SetPosition(ClampIntoViewport(Panel, FVector2D(X, Y), Movable->GetCachedGeometry().GetLocalSize()));
}

FVector2D FDunivo2TitleBarDrag::ClampIntoViewport(UUserWidget& Panel, const FVector2D& Position,
                                                  const FVector2D& Size) const {
  const FVector2D Viewport = UWidgetLayoutLibrary::GetViewportSize(&Panel) / Scale(Panel);
  const double MaxX = std::max(0.0, Viewport.X - Size.X);
  const double MaxY = std::max(0.0, Viewport.Y - Size.Y);
  return FVector2D(std::max(0.0, std::min(Position.X, MaxX)), std::max(0.0, std::min(Position.Y, MaxY)));
}

double FDunivo2TitleBarDrag::Scale(UUserWidget& Panel) const {
  return bPixelSpace ? 1.0 : double(std::max(UWidgetLayoutLibrary::GetViewportScale(&Panel), 0.01f));
}
