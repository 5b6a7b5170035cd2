#pragma once
// Making and showing a hosted panel: one instance per level, kept by a weak reference.
#include "engine/core/Log.h"
#include "engine/ui/UserWidget.h"

namespace Dunivo2Panels {
// The class member when it derives from the native class, else the native class; null when the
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
