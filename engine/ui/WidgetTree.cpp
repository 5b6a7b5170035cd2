/*
 * Builds widgets for one tree and walks that tree depth first from RootWidget. Lookup and listing
 * both go through ForWidgetAndChildren, so they share its visiting order and its stop at nested
 * user widgets.
 */
#include "engine/ui/WidgetTree.h"

#include "engine/core/StringUtil.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/UserWidget.h"

UWidget* UWidgetTree::ConstructWidgetOfClass(UClass* Class, const FName& Name) {
  if (!Class || !Class->IsChildOf(UWidget::StaticClass()) || Class->IsAbstract()) return nullptr;
  // User widgets go through their own creation path, with the owning user widget as owner, or this
  // tree when its outer isn't one. Other widgets are constructed directly with the tree as outer.
  if (Class->IsChildOf(UUserWidget::StaticClass())) {
    UUserWidget* Owner = GetOwningUserWidget();
    return D2WidgetCreation::CreateWidgetOfClass(Owner ? static_cast<UObject*>(Owner) : this, Class, Name);
  }
  return static_cast<UWidget*>(StaticConstructObject(Class, this, Name, RF_Transient));
}

void UWidgetTree::ForWidgetAndChildren(UWidget* Widget, const std::function<void(UWidget*)>& Fn) {
  if (!Widget) return;
  Fn(Widget);
  if (Widget->IsA<UUserWidget>()) return;  // its own tree is not part of this one
  if (auto* Panel = Cast<UPanelWidget>(Widget)) {
    for (int32 I = 0; I < Panel->GetChildrenCount(); ++I) ForWidgetAndChildren(Panel->GetChildAt(I), Fn);
  }
}

void UWidgetTree::ForEachWidget(const std::function<void(UWidget*)>& Fn) const { ForWidgetAndChildren(RootWidget.Get(), Fn); }

void UWidgetTree::GetAllWidgets(std::vector<UWidget*>& OutWidgets) const {
  ForEachWidget([&](UWidget* W) { OutWidgets.push_back(W); });
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const {
  if (Name.empty()) return nullptr;
  UWidget* Found = nullptr;
  ForEachWidget([&](UWidget* W) {
    // The walk can't be cut short, so the Found test keeps the first match, the one nearest the
    // front in parent-first order.
    if (!Found && Str::EqualsIgnoreCase(W->GetName(), Name)) Found = W;
  });
  return Found;
}

UUserWidget* UWidgetTree::GetOwningUserWidget() const { return Cast<UUserWidget>(GetOuter()); }
