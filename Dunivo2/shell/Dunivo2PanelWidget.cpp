#include "Dunivo2/shell/Dunivo2PanelWidget.h"

#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

void UDunivo2PanelWidget::BuildDefaultUi() {
  if (!GetRootWidget()) BuildDefaultTree();
  LookUpMembers();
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
