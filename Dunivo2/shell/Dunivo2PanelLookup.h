#pragma once
// Panels look their child widgets up by name first, so that a designer asset may
// supply any of them, and build only what is missing.
#include <type_traits>

#include "engine/ui/WidgetTree.h"

namespace Dunivo2Ui {
// Fills Member with the tree's widget of that name and its type, unless it is already set.
template <class TMember>
void FindChildInto(UWidgetTree* Tree, TMember& Member, const char* Name) {
  using T = std::remove_reference_t<decltype(*Member.Get())>;
  if (!Member && Tree) Member = Tree->template FindWidget<T>(Name);
}

// Fills the floating-panel frame members MenuBorder, TitleDragBarBorder and TitleDragBar by those names.
template <class TPanel>
void FindFrameMembers(UWidgetTree* Tree, TPanel& Panel) {
  FindChildInto(Tree, Panel.MenuBorder, "MenuBorder");
  FindChildInto(Tree, Panel.TitleDragBarBorder, "TitleDragBarBorder");
  FindChildInto(Tree, Panel.TitleDragBar, "TitleDragBar");
}
}  // namespace Dunivo2Ui
