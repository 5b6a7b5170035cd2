#include "engine/ui/UserWidget.h"

#include "engine/ui/SlateApplication.h"

UUserWidget::UUserWidget() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

bool UUserWidget::Initialize() {
  if (bInitialized) return true;
  WidgetTree = NewObject<UWidgetTree>(this, "WidgetTree", RF_Transient);
  // Set before the hook, so an Initialize call made from inside it returns at once; the tree
  // already exists by then.
  bInitialized = true;
  NativeOnInitialized();
  return true;
}

void UUserWidget::AddToViewport(int32 ZOrder) { FSlateApplication::Get().AddToViewport(this, ZOrder); }

void UUserWidget::RemoveFromParent() {
  // A widget shown directly in the viewport is removed through the application; otherwise the base
  // version detaches it from its parent panel.
  if (IsInViewport()) {
    FSlateApplication::Get().RemoveFromViewport(this);
    return;
  }
  UWidget::RemoveFromParent();
}

bool UUserWidget::IsInViewport() const { return FSlateApplication::Get().IsInViewport(this); }

int32 UUserWidget::GetViewportZOrder() const { return FSlateApplication::Get().GetViewportZOrder(this); }

UWidget* UUserWidget::GetWidgetFromName(const FName& Name) const {
  return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr;
}

void UUserWidget::SetOwningPlayer(UObject* PlayerController) { OwningPlayer = PlayerController; }

FVector2D UUserWidget::ComputeDesiredSize() const {
  const UWidget* Root = GetRootWidget();
  return Root && Root->GetVisibility() != ESlateVisibility::Collapsed ? Root->GetDesiredSize() : FVector2D(0, 0);
}

void UUserWidget::ArrangeChildren(const FGeometry& AllottedGeometry) {
  if (UWidget* Root = GetRootWidget()) ArrangeChild(Root, AllottedGeometry);
}

void UUserWidget::SetLive(bool bInLive) {
  if (IsLive() == bInLive) return;
  if (bInLive) {
    UWidget::SetLive(true);
    NativePreConstruct();
    NativeConstruct();
    // A tree the construction step built or replaced goes live with the widget.
    if (UWidget* Root = GetRootWidget(); Root && IsLive() && !Root->IsLive()) Root->SetLive(true);
  } else {
    NativeDestruct();
    UWidget::SetLive(false);
  }
}

namespace D2WidgetCreation {
UObject* FindOwningPlayer(UObject* Owner) {
  if (!Owner) return nullptr;
  if (auto* Widget = Cast<UUserWidget>(Owner)) return Widget->GetOwningPlayerObject();
  if (auto* Tree = Cast<UWidgetTree>(Owner)) {
    UUserWidget* W = Tree->GetOwningUserWidget();
    return W ? W->GetOwningPlayerObject() : nullptr;
  }
  if (auto* Widget = Cast<UWidget>(Owner)) {
    // Stops at the nearest user widget above, even if that one has no player.
    for (UWidget* W = Widget; W; W = W->GetLayoutParent()) {
      if (auto* User = Cast<UUserWidget>(W)) return User->GetOwningPlayerObject();
    }
    return nullptr;
  }
  static UClass* const PlayerControllerClass = UClass::FindClass("APlayerController");
  // The static lookup runs once; if the class was not registered at that moment, it is looked up
  // again on each call.
  UClass* PCClass = PlayerControllerClass ? PlayerControllerClass : UClass::FindClass("APlayerController");
  return (PCClass && Owner->IsA(PCClass)) ? Owner : nullptr;
}

UUserWidget* CreateWidgetOfClass(UObject* Owner, UClass* Class, const FName& Name) {
  if (!Class || !Class->IsChildOf(UUserWidget::StaticClass()) || Class->IsAbstract()) return nullptr;
  // A null owner is accepted and the widget goes into the transient package, but an owner that is
  // no longer valid is refused.
  if (Owner && !IsValid(Owner)) return nullptr;
  UObject* Outer = Owner ? Owner : GetTransientPackage();
  auto* Widget = static_cast<UUserWidget*>(StaticConstructObject(Class, Outer, Name, RF_Transient));
  if (!Widget) return nullptr;
  // Must precede Initialize, so that NativeOnInitialized can already ask for the owning player.
  Widget->SetOwningPlayer(FindOwningPlayer(Owner));
  Widget->Initialize();
  return Widget;
}
}  // namespace D2WidgetCreation
