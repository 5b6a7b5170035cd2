#include "Dunivo2/shell/Dunivo2PanelWidget.h"

#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

void UDunivo2PanelWidget::BuildDefaultUi() {
  BuildDefaultTreeIfNone();
  LookUpMembers();
  Find(MenuBorder, Dunivo2FrameNames::MenuBorder);
  Find(TitleDragBarBorder, Dunivo2FrameNames::TitleDragBarBorder);
  Find(TitleDragBar, Dunivo2FrameNames::TitleDragBar);
}

void UDunivo2PanelWidget::BuildDefaultTreeIfNone() {
  if (UWidgetTree* Tree = WidgetTree.Get(); Tree && !Tree->RootWidget) BuildDefaultTree(Tree);
}

UWidget* UDunivo2PanelWidget::GetDragTitleBar() const { return TitleDragBarBorder.Get(); }
UWidget* UDunivo2PanelWidget::GetDragTarget() const { return MenuBorder.Get(); }

void UDunivo2PanelWidget::NativeOnInitialized() {
  Super::NativeOnInitialized();
  if (BuildsAtCreation()) BuildDefaultUi();
}

void UDunivo2PanelWidget::NativeConstruct() {
  Super::NativeConstruct();
  SetIsFocusable(true);
  BuildDefaultUi();
  BindHandlers();
  Dunivo2Ui::ApplyDefaultFontsToWidgetTree(WidgetTree.Get());
  OnPanelConstructed();
}
