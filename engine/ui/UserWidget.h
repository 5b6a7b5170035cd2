#pragma once
// User widgets: a widget with its own widget tree, created for a player (or a
// world), shown by adding it to the viewport at a z-order. The construct step
// (NativeConstruct) runs each time it enters the viewport (or a shown parent),
// the destruct step when it leaves; NativeOnInitialized runs once at creation.
#include "engine/ui/WidgetTree.h"

class APlayerController;
class UWorld;

class UUserWidget : public UWidget {
  D2_CLASS(UUserWidget, UWidget)
 public:
  UUserWidget();

  TObjectPtr<UWidgetTree> WidgetTree;
  bool bIsFocusable = false;

  // Creates the tree and runs NativeOnInitialized once; CreateWidget calls it.
  bool Initialize();
  bool IsInitialized() const { return bInitialized; }

  // Adding one that is already shown does nothing.
  void AddToViewport(int32 ZOrder = 0);
  void AddToPlayerScreen(int32 ZOrder = 0) { AddToViewport(ZOrder); }
  void RemoveFromParent() override;
  bool IsInViewport() const;
  int32 GetViewportZOrder() const;

  UWidget* GetWidgetFromName(const FName& Name) const;
  UWidget* GetRootWidget() const { return WidgetTree ? WidgetTree->RootWidget.Get() : nullptr; }

  void SetOwningPlayer(UObject* PlayerController);
  // The owning player as its class (APlayerController unless asked otherwise).
  template <class T = APlayerController>
  T* GetOwningPlayer() const { return Cast<T>(OwningPlayer.Get()); }
  UObject* GetOwningPlayerObject() const { return OwningPlayer.Get(); }
  // True when it was made for an owner that no longer lives.
  bool HasLostOwner() const { return OwningPlayer.IsStale(); }

  void SetIsFocusable(bool bInIsFocusable) { bIsFocusable = bInIsFocusable; }
  bool IsFocusable() const { return bIsFocusable; }
  bool SupportsKeyboardFocus() const override { return bIsFocusable; }

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  int32 GetLayoutChildCount() const override { return GetRootWidget() ? 1 : 0; }
  UWidget* GetLayoutChildAt(int32) const override { return GetRootWidget(); }
  bool IsHitTestTarget() const override { return false; }
  void SetLive(bool bInLive) override;

  // Per-frame step while shown (the application calls it).
  void TickWidget(float InDeltaTime) { NativeTick(GetCachedGeometry(), InDeltaTime); }

 protected:
  virtual void NativeOnInitialized() {}
  virtual void NativePreConstruct() {}
  virtual void NativeConstruct() {}
  virtual void NativeDestruct() {}
  virtual void NativeTick(const FGeometry& /*MyGeometry*/, float /*InDeltaTime*/) {}

 private:
  TWeakObjectPtr<UObject> OwningPlayer;
  bool bInitialized = false;
};

namespace D2WidgetCreation {
// The owner's player controller when it is one or owns one (widgets, trees), else null.
UObject* FindOwningPlayer(UObject* Owner);
UUserWidget* CreateWidgetOfClass(UObject* Owner, UClass* Class, const FName& Name);
}  // namespace D2WidgetCreation

// Creates a user widget of Class (a subclass of T; T itself when null or
// unrelated) for an owner (player controller, world, game instance or
// widget), with its widget tree made at once.
template <class T = UUserWidget, class OwnerType>
T* CreateWidget(OwnerType* Owner, UClass* Class = T::StaticClass(), const FName& Name = NAME_None) {
  UClass* Chosen = (Class && Class->IsChildOf(T::StaticClass())) ? Class : T::StaticClass();
  return static_cast<T*>(D2WidgetCreation::CreateWidgetOfClass(static_cast<UObject*>(Owner), Chosen, Name));
}
template <class T = UUserWidget, class OwnerType>
T* CreateWidget(OwnerType* Owner, const TSubclassOf<T>& Class, const FName& Name = NAME_None) {
  return CreateWidget<T>(Owner, Class.Get(), Name);
}
