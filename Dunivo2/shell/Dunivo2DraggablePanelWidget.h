#pragma once
// A floating panel that the user drags by its title bar, with mouse or touch.
// Panels name their title bar and the widget the drag moves; pointer events
// the drag does not take go on to the panel's normal handling.
#include "Dunivo2/shell/Dunivo2TitleBarDrag.h"
#include "engine/ui/UserWidget.h"

class UDunivo2DraggablePanelWidget : public UUserWidget {
  D2_CLASS(UDunivo2DraggablePanelWidget, UUserWidget)
 public:
  FDunivo2TitleBarDrag TitleBarDrag;

 protected:
  virtual UWidget* GetDragTitleBar() const { return nullptr; }
  virtual UWidget* GetDragTarget() const { return nullptr; }
  // A press on the title bar started a drag; the target was placed for the pointer; the drag ended.
  virtual void OnTitleBarDragStarted() {}
  virtual void OnTitleBarDragMoved() {}
  virtual void OnTitleBarDragEnded() {}

  FReply NativeOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
  FReply NativeOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override;
  FReply NativeOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
  FReply NativeOnTouchStarted(const FGeometry& Geometry, const FPointerEvent& Event) override;
  FReply NativeOnTouchMoved(const FGeometry& Geometry, const FPointerEvent& Event) override;
  FReply NativeOnTouchEnded(const FGeometry& Geometry, const FPointerEvent& Event) override;

 private:
  // The drag's reply, after telling the panel what it did.
  FReply Pressed(const FReply& Reply);
  FReply Moved(const FReply& Reply);
  FReply Released(const FReply& Reply);
};
