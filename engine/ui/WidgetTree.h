#pragma once
// The widgets of one user widget: a root and everything below it. Lookups and
// walks stay inside this tree (a nested user widget is one widget here).
#include <functional>

#include "engine/ui/Widget.h"

class UUserWidget;

class UWidgetTree : public UObject {
  D2_CLASS(UWidgetTree, UObject)
 public:
  TObjectPtr<UWidget> RootWidget;

  // A new widget of Class (a subclass of T) owned by this tree; user widgets are initialised.
  template <class T>
  T* ConstructWidget(UClass* Class = T::StaticClass(), const FName& Name = NAME_None) {
    return static_cast<T*>(ConstructWidgetOfClass(Class && Class->IsChildOf(T::StaticClass()) ? Class : T::StaticClass(), Name));
  }
  UWidget* ConstructWidgetOfClass(UClass* Class, const FName& Name);

  // By name (ignoring case), anywhere in this tree.
  UWidget* FindWidget(const FName& Name) const;
  template <class T>
  T* FindWidget(const FName& Name) const { return Cast<T>(FindWidget(Name)); }
  // Every widget of the tree, root first, parents before children.
  void ForEachWidget(const std::function<void(UWidget*)>& Fn) const;
  void GetAllWidgets(std::vector<UWidget*>& OutWidgets) const;
  UUserWidget* GetOwningUserWidget() const;

  // Calls Fn for Widget's descendants in this tree (not entering nested user widgets).
  static void ForWidgetAndChildren(UWidget* Widget, const std::function<void(UWidget*)>& Fn);
};
