#pragma once
// Making and showing a hosted panel: one instance per level, kept by a weak reference.
#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/ui/UserWidget.h"

namespace Dunivo2Panels {
// Viewport z-orders of the hosted panels.
inline constexpr int32 ToolbarZOrder = 40;
inline constexpr int32 WorkspaceZOrder = 55;
inline constexpr int32 FloatingPanelZOrder = 60;
inline constexpr int32 StartMenuZOrder = 100;
inline constexpr int32 DialogZOrder = 200;

// A panel's designer class, found once per process; empty when it is missing
// or does not derive from the panel's native class.
template <class T>
UClass* FindPanelClass(const char* DesignerPath) {
  static UClass* const Found = [DesignerPath] {
    UClass* Class = StaticLoadClass(T::StaticClass(), DesignerPath, /*bQuiet=*/true);
    if (!Class) D2_LOG(LogDunivo2, Log, "no designer class at %s; %s builds its own tree", DesignerPath, T::StaticClass()->GetCppName().c_str());
    return Class;
  }();
  return Found;
}

// The live panel as a widget; the panel's own type may be only declared.
template <class T>
UUserWidget* LivePanel(const TWeakObjectPtr<T>& Instance) {
  return Instance.GetId() ? Cast<UUserWidget>(FindObjectById(Instance.GetId())) : nullptr;
}

template <class T>
void ClosePanel(TWeakObjectPtr<T>& Instance) {
  if (UUserWidget* Panel = LivePanel(Instance)) Panel->RemoveFromParent();
  Instance.Reset();
}

template <class T>
bool IsShown(const TWeakObjectPtr<T>& Instance) {
  const UUserWidget* Panel = LivePanel(Instance);
  return Panel && Panel->IsInViewport();
}

// The class member when it derives from the native class, else the native class.
template <class T>
UClass* HostedPanelClass(const TSubclassOf<T>& ClassMember) {
  UClass* Class = ClassMember.Get();
  return Class && Class->IsChildOf(T::StaticClass()) ? Class : T::StaticClass();
}

// A widget of the class member, or of the native class when the member is empty; null when the
// made widget is not of the native class.
template <class T, class TOwner>
T* CreatePanel(TOwner* Owner, const TSubclassOf<T>& ClassMember) {
  UClass* Class = ClassMember.Get() ? ClassMember.Get() : T::StaticClass();
  return Cast<T>(CreateWidget<UUserWidget>(Owner, Class));
}

// Shows the live panel again, or makes it, runs BeforeFirstShow on it and shows it; returns it
// (null when it could not be made).
template <class T, class TOwner, class TPrepare>
T* OpenPanel(TOwner* Owner, const TSubclassOf<T>& ClassMember, TWeakObjectPtr<T>& Instance, int32 ZOrder,
             TPrepare&& BeforeFirstShow) {
  if (T* Existing = Instance.Get()) {
    Existing->AddToViewport(ZOrder);
    return Existing;
  }
  T* Panel = CreatePanel<T>(Owner, ClassMember);
  if (!Panel) {
    D2_LOG(LogDunivo2, Warning, "could not create the panel %s", T::StaticClass()->GetCppName().c_str());
    return nullptr;
  }
  if constexpr (requires { Panel->OwnerController = Owner; }) Panel->OwnerController = Owner;
  BeforeFirstShow(*Panel);
  Panel->AddToViewport(ZOrder);
  Instance = Panel;
  return Panel;
}

template <class T, class TOwner>
T* OpenPanel(TOwner* Owner, const TSubclassOf<T>& ClassMember, TWeakObjectPtr<T>& Instance, int32 ZOrder) {
  return OpenPanel(Owner, ClassMember, Instance, ZOrder, [](T&) {});
}
}  // namespace Dunivo2Panels
