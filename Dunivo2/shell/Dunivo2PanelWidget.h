#pragma once
// A floating panel in the code-built frame (see Dunivo2PanelFrame.h): the frame members
// every panel binds, the title-bar drag on them, and the steps a panel takes when created
// and when shown. A designer tree may supply any child; the default tree is built only
// when the panel has none.
#include "Dunivo2/shell/Dunivo2DraggablePanelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"

class UBorder;
class UHorizontalBox;

class UDunivo2PanelWidget : public UDunivo2DraggablePanelWidget {
  D2_CLASS(UDunivo2PanelWidget, UDunivo2DraggablePanelWidget)
 public:
  TObjectPtr<UBorder> MenuBorder;           // what the drag moves
  TObjectPtr<UBorder> TitleDragBarBorder;   // where the drag starts
  TObjectPtr<UHorizontalBox> TitleDragBar;

  // The default tree when the panel has none, then its members (and the frame's) found by name.
  void BuildDefaultUi();

 protected:
  // Fills the tree, which has no root yet.
  virtual void BuildDefaultTree(UWidgetTree* /*Tree*/) {}
  // Fills the members still empty, each with Find.
  virtual void LookUpMembers() {}
  virtual void BindHandlers() {}
  // The panel's own state shown in its controls, after the shared steps of NativeConstruct.
  virtual void OnPanelConstructed() {}
  // Built at creation, so that a host can bind the panel before it is shown; else when first shown.
  virtual bool BuildsAtCreation() const { return true; }

  // BuildDefaultTree on the panel's tree when it has one without a root.
  void BuildDefaultTreeIfNone();
  // Fills Member with the tree's widget of that name and its type, unless it is already set.
  template <class TMember>
  void Find(TMember& Member, const char* Name) {
    Dunivo2Ui::FindChildInto(WidgetTree.Get(), Member, Name);
  }

  // From OnPanelConstructed: the fit for the viewport now, made again whenever the viewport's size
  // changes while the panel is shown, the panel then kept inside the viewport.
  void FitToViewport(const Dunivo2Ui::FPanelFitRequest& Request);

  UWidget* GetDragTitleBar() const override;
  UWidget* GetDragTarget() const override;
  void NativeOnInitialized() override;
  // Focusable, BuildDefaultUi, BindHandlers, the default fonts, then OnPanelConstructed.
  void NativeConstruct() override;
  void NativeTick(const FGeometry& Geometry, float DeltaTime) override;

 private:
  void RefitToViewport();

  bool bFitsViewport = false;
  Dunivo2Ui::FPanelFit Fit;
};

// In a panel's class body, in place of D2_CLASS: the class and the four steps the panel defines.
#define D2_PANEL_CLASS(ThisClass)                       \
  D2_CLASS(ThisClass, UDunivo2PanelWidget)              \
                                                        \
 protected:                                             \
  void BuildDefaultTree(UWidgetTree* Tree) override;    \
  void LookUpMembers() override;                        \
  void BindHandlers() override;                         \
  void OnPanelConstructed() override;                   \
                                                        \
 private:
