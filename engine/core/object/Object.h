#pragma once
// The object model: classes, names, outers, paths, lifetime.
//
// Lifetime rules:
//  - An object lives while strong references (TObjectPtr) point at it or it is
//    rooted; unreferenced objects are freed by CollectGarbage(), which the frame
//    loop runs at the end of every frame (never in the middle of a call).
//  - MarkAsGarbage() ends an object's logical life at once: weak and strong
//    references answer null from then on; the memory goes when unreferenced.
//  - The outer is not owned. When an outer is freed its inners are marked as
//    garbage and lose their outer.
// All of this is game-thread only.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"

using FName = std::string;
inline const FName NAME_None;

class UClass;
class UObject;
class UWorld;

enum EObjectFlags : uint32 {
  RF_NoFlags = 0,
  RF_Transient = 1u << 0,
  RF_Public = 1u << 1,
  RF_Standalone = 1u << 2,
  RF_ClassDefaultObject = 1u << 3,
  RF_Garbage = 1u << 4,
  RF_Rooted = 1u << 5,
  RF_Asset = 1u << 6,
  RF_Unmanaged = 1u << 7,  // constructed outside NewObject (stack or member): never collected
};

// Declares the class boilerplate inside a class body:
//   class UMyThing : public UObject { D2_CLASS(UMyThing, UObject) ... };
#define D2_CLASS(ThisClass, SuperClass)                                                        \
 public:                                                                                       \
  using Super = SuperClass;                                                                    \
  using ThisClassType = ThisClass;                                                             \
  static UClass* StaticClass() {                                                               \
    static UClass* const Class = ::D2ClassRegistration::Register<ThisClass>(#ThisClass, SuperClass::StaticClass()); \
    return Class;                                                                              \
  }                                                                                            \
  UClass* GetClass() const override { return ThisClass::StaticClass(); }                      \
                                                                                               \
 private:

class UObject {
 public:
  using ThisClassType = UObject;
  static UClass* StaticClass();
  virtual UClass* GetClass() const { return StaticClass(); }

  UObject();
  virtual ~UObject();
  UObject(const UObject&) = delete;
  UObject& operator=(const UObject&) = delete;

  const FName& GetName() const { return Name; }
  const FName& GetFName() const { return Name; }
  UObject* GetOuter() const { return Outer; }
  // "/Game/A/B.B" for content, "/Engine/Transient.Name" for transient objects,
  // "<outer path>.<name>" below a package object, "<outer path>:<name>" deeper.
  FString GetPathName() const;
  FString GetFullName() const;  // "ClassName PathName"
  uint64 GetUniqueID() const { return UniqueId; }

  bool IsA(const UClass* Class) const;
  template <class T>
  bool IsA() const { return IsA(T::StaticClass()); }

  // The world this object lives in, found through the outers.
  virtual UWorld* GetWorld() const;

  bool HasAnyFlags(uint32 F) const { return (Flags & F) != 0; }
  void SetFlags(uint32 F) { Flags |= F; }
  void ClearFlags(uint32 F) { Flags &= ~F; }
  uint32 GetFlags() const { return Flags; }

  bool IsGarbage() const { return HasAnyFlags(RF_Garbage); }
  // Ends the logical life of the object now (see the lifetime rules).
  void MarkAsGarbage();
  void AddToRoot();
  void RemoveFromRoot();
  bool IsRooted() const { return HasAnyFlags(RF_Rooted); }

  // Renames within the same outer; a taken name gets a numeric suffix.
  void Rename(const FName& NewName);

  // Called once after the object is named and has its outer.
  virtual void PostInitProperties() {}
  // Called once when the object is marked as garbage (also before it is freed).
  virtual void BeginDestroy() {}

  // Strong reference count, managed by TObjectPtr.
  void AddStrongRef() const { StrongRefs.fetch_add(1, std::memory_order_relaxed); }
  void ReleaseStrongRef() const { StrongRefs.fetch_sub(1, std::memory_order_acq_rel); }
  int32 GetStrongRefCount() const { return StrongRefs.load(std::memory_order_relaxed); }

 private:
  friend class FObjectRegistry;
  friend struct FObjectConstruction;
  FName Name;
  UObject* Outer = nullptr;
  uint64 UniqueId = 0;
  uint32 Flags = 0;
  bool bBeginDestroyCalled = false;
  mutable std::atomic<int32> StrongRefs{0};
};

// True when the object exists and is not garbage.
inline bool IsValid(const UObject* Object) { return Object && !Object->IsGarbage(); }

// The package that owns transient objects ("/Engine/Transient").
UObject* GetTransientPackage();

// Frees unreferenced objects; returns how many were freed.
int32 CollectGarbage();

// Looks up a live object by unique id (null once it is garbage or freed).
UObject* FindObjectById(uint64 Id);
// Finds an inner of Outer by name (ignoring case), or a package by path when Outer is null.
UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& Name);
template <class T>
T* FindObject(UObject* Outer, const FString& Name);
// Every live object, optionally of a class.
std::vector<UObject*> GetObjectsOfClass(const UClass* Class);
// Creates (or finds) the package object for a content path such as "/Game/A/B".
UObject* CreatePackage(const FString& PackagePath);

// Object construction. Name empty: "ClassName_N". Name taken in the outer: a suffix is added.
UObject* StaticConstructObject(const UClass* Class, UObject* Outer, const FName& Name, uint32 Flags);

template <class T>
T* NewObject(UObject* Outer = nullptr, const FName& Name = NAME_None, uint32 Flags = RF_NoFlags);
template <class T>
T* NewObject(UObject* Outer, const UClass* Class, const FName& Name = NAME_None, uint32 Flags = RF_NoFlags);

template <class T>
T* Cast(UObject* Object);
template <class T>
const T* Cast(const UObject* Object);
template <class T>
T* CastChecked(UObject* Object);

#include "engine/core/object/Class.h"

template <class T>
T* NewObject(UObject* Outer, const FName& Name, uint32 Flags) {
  return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, Name, Flags));
}

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, const FName& Name, uint32 Flags) {
  if (!Class || !Class->IsChildOf(T::StaticClass())) Class = T::StaticClass();
  return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

template <class T>
T* Cast(UObject* Object) {
  return (Object && Object->IsA(T::StaticClass())) ? static_cast<T*>(Object) : nullptr;
}
template <class T>
const T* Cast(const UObject* Object) {
  return (Object && Object->IsA(T::StaticClass())) ? static_cast<const T*>(Object) : nullptr;
}
template <class T>
T* CastChecked(UObject* Object) {
  T* Result = Cast<T>(Object);
  if (!Result && Object) std::abort();
  return Result;
}
template <class T>
T* FindObject(UObject* Outer, const FString& Name) {
  return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name));
}

#include "engine/core/object/ObjectPtr.h"
