#include "Dunivo2/shell/Dunivo2DraggablePanelWidget.h"

FReply UDunivo2DraggablePanelWidget::Pressed(const FReply& Reply) {
  if (Reply.IsEventHandled() && TitleBarDrag.bTitleBarDragging) OnTitleBarDragStarted();
  return Reply;
}
FReply UDunivo2DraggablePanelWidget::Moved(const FReply& Reply) {
  if (Reply.IsEventHandled()) OnTitleBarDragMoved();
  return Reply;
}
FReply UDunivo2DraggablePanelWidget::Released(const FReply& Reply) {
  if (Reply.IsEventHandled()) OnTitleBarDragEnded();
  return Reply;
}

FReply UDunivo2DraggablePanelWidget::NativeOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = Pressed(TitleBarDrag.OnMouseButtonDown(*this, GetDragTitleBar(), GetDragTarget(), Event));
  return R.IsEventHandled() ? R : Super::NativeOnMouseButtonDown(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = Moved(TitleBarDrag.OnMouseMove(*this, GetDragTarget(), Event));
  return R.IsEventHandled() ? R : Super::NativeOnMouseMove(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = Released(TitleBarDrag.OnMouseButtonUp(Event));
  return R.IsEventHandled() ? R : Super::NativeOnMouseButtonUp(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnTouchStarted(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = Pressed(TitleBarDrag.OnTouchStarted(*this, GetDragTitleBar(), GetDragTarget(), Event));
  return R.IsEventHandled() ? R : Super::NativeOnTouchStarted(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnTouchMoved(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = Moved(TitleBarDrag.OnTouchMoved(*this, GetDragTarget(), Event));
  return R.IsEventHandled() ? R : Super::NativeOnTouchMoved(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnTouchEnded(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = Released(TitleBarDrag.OnTouchEnded(Event));
  return R.IsEventHandled() ? R : Super::NativeOnTouchEnded(Geometry, Event);
}
