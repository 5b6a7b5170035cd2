/*
 * Offers each mouse or touch event to TitleBarDrag first and passes it to the base widget only
 * when the drag does not handle it. The six handlers share that one drag object, so a press, its
 * moves and its release must all reach it in order.
 */
#include "Dunivo2/shell/Dunivo2DraggablePanelWidget.h"

FReply UDunivo2DraggablePanelWidget::NativeOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) {
  // Only the press and touch start need the title bar, to judge where a drag may begin; moves need
  // just the target, and releases neither. Both getters return null unless a panel overrides them.
  const FReply R = TitleBarDrag.OnMouseButtonDown(*this, GetDragTitleBar(), GetDragTarget(), Event);
  return R.IsEventHandled() ? R : Super::NativeOnMouseButtonDown(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = TitleBarDrag.OnMouseMove(*this, GetDragTarget(), Event);
  return R.IsEventHandled() ? R : Super::NativeOnMouseMove(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = TitleBarDrag.OnMouseButtonUp(Event);
  return R.IsEventHandled() ? R : Super::NativeOnMouseButtonUp(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnTouchStarted(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = TitleBarDrag.OnTouchStarted(*this, GetDragTitleBar(), GetDragTarget(), Event);
  return R.IsEventHandled() ? R : Super::NativeOnTouchStarted(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnTouchMoved(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = TitleBarDrag.OnTouchMoved(*this, GetDragTarget(), Event);
  return R.IsEventHandled() ? R : Super::NativeOnTouchMoved(Geometry, Event);
}
FReply UDunivo2DraggablePanelWidget::NativeOnTouchEnded(const FGeometry& Geometry, const FPointerEvent& Event) {
  const FReply R = TitleBarDrag.OnTouchEnded(Event);
  return R.IsEventHandled() ? R : Super::NativeOnTouchEnded(Geometry, Event);
}
