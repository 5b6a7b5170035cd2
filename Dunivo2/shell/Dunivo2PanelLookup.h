#pragma once
// Panels look their child widgets up by name first, so that a designer asset may
// supply any of them, and build only what is missing.
#include <cassert>
#include <cstdio>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/WidgetTree.h"

namespace Dunivo2Ui {
// Fills Member with the tree's widget of that name and its type, unless it is already set.
template <class TMember>
void FindChildInto(UWidgetTree* Tree, TMember& Member, const char* Name) {
  using T = std::remove_reference_t<decltype(*Member.Get())>;
  if (!Member && Tree) Member = Tree->template FindWidget<T>(Name);
}

// The listed names that the tree holds no widget of; a panel's code-built tree lacks none of its table.
inline std::vector<std::string> MissingChildren(const UWidgetTree* Tree, std::span<const char* const> Names) {
  std::vector<std::string> Missing;
  for (const char* Name : Names) {
    if (!Tree || !Tree->FindWidget(Name)) Missing.emplace_back(Name);
  }
  return Missing;
}

// Called right after a panel built its own tree: a listed name the builder did not create stops debug builds.
inline void CheckCodeBuiltChildren(const UWidgetTree* Tree, std::span<const char* const> Names) {
  for (const std::string& Name : MissingChildren(Tree, Names)) {
    std::fprintf(stderr, "code-built panel tree lacks its child \"%s\"\n", Name.c_str());
  }
  assert(MissingChildren(Tree, Names).empty());
}
}  // namespace Dunivo2Ui
