#pragma once
// A floating panel in the code-built frame (see Dunivo2PanelFrame.h): the frame members
// every panel binds, the title-bar drag on them, and the steps a panel takes when created
// and when shown. A designer tree may supply any child; the default tree is built only
// when the panel has none.
#include "Dunivo2/shell/Dunivo2DraggablePanelWidget.h"

class UBorder;
class UHorizontalBox;

class UDunivo2PanelWidget : public UDunivo2DraggablePanelWidget {
  D2_CLASS(UDunivo2PanelWidget, UDunivo2DraggablePanelWidget)
 public:
  TObjectPtr<UBorder> MenuBorder;           // "MenuBorder", what the drag moves
  TObjectPtr<UBorder> TitleDragBarBorder;   // "TitleDragBarBorder", where the drag starts
  TObjectPtr<UHorizontalBox> TitleDragBar;  // "TitleDragBar"

  // The default tree when the panel has none, then its members found by name.
  void BuildDefaultUi();

 protected:
  virtual void BuildDefaultTree() {}
  virtual void LookUpMembers() {}
  virtual void BindHandlers() {}
  // The panel's own state shown in its controls, after the shared steps of NativeConstruct.
  virtual void OnPanelConstructed() {}

  // Built at creation, so that a host can bind the panel before it is shown; else when first shown.
  virtual bool BuildsAtCreation() const { return true; }

  UWidget* GetDragTitleBar() const override;
  UWidget* GetDragTarget() const override;
  void NativeOnInitialized() override;
  // Focusable, BuildDefaultUi, BindHandlers, the default fonts, then OnPanelConstructed.
  void NativeConstruct() override;
};
