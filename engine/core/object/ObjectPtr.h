#pragma once
// Strong and weak object references. Included from Object.h.
#include <cstddef>
#include <functional>

// A strong reference: keeps the object's memory alive, answers null once the
// object is garbage (as the engine clears references to destroyed objects).
template <class T>
class TObjectPtr {
 public:
  TObjectPtr() = default;
  TObjectPtr(std::nullptr_t) {}
  TObjectPtr(T* InObject) : Object(InObject) { Acquire(); }
  TObjectPtr(const TObjectPtr& Other) : Object(Other.Object) { Acquire(); }
  TObjectPtr(TObjectPtr&& Other) noexcept : Object(Other.Object) { Other.Object = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.GetRaw()) { Acquire(); }
  ~TObjectPtr() { ReleaseRef(); }

  TObjectPtr& operator=(const TObjectPtr& Other) { return Assign(Other.Object); }
  TObjectPtr& operator=(TObjectPtr&& Other) noexcept {
    if (this != &Other) {
      ReleaseRef();
      Object = Other.Object;
      Other.Object = nullptr;
    }
    return *this;
  }
  TObjectPtr& operator=(T* InObject) { return Assign(InObject); }
  TObjectPtr& operator=(std::nullptr_t) { return Assign(nullptr); }

  T* Get() const { return (Object && !Object->IsGarbage()) ? Object : nullptr; }
  // The pointer even when the object is garbage (for bookkeeping only).
  T* GetRaw() const { return Object; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { Assign(nullptr); }

 private:
  TObjectPtr& Assign(T* InObject) {
    if (InObject != Object) {
      if (InObject) static_cast<const UObject*>(InObject)->AddStrongRef();
      ReleaseRef();
      Object = InObject;
    }
    return *this;
  }
  void Acquire() {
    if (Object) static_cast<const UObject*>(Object)->AddStrongRef();
  }
  void ReleaseRef() {
    if (Object) static_cast<const UObject*>(Object)->ReleaseStrongRef();
    Object = nullptr;
  }
  T* Object = nullptr;
};

template <class T>
using TStrongObjectPtr = TObjectPtr<T>;

// A weak reference by the object's unique id, which is never reused.
template <class T>
class TWeakObjectPtr {
 public:
  TWeakObjectPtr() = default;
  TWeakObjectPtr(std::nullptr_t) {}
  TWeakObjectPtr(const T* InObject) : Id(InObject ? InObject->GetUniqueID() : 0) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Id(Other.GetId()) {}
  TWeakObjectPtr(const TObjectPtr<T>& Strong) : TWeakObjectPtr(Strong.Get()) {}

  TWeakObjectPtr& operator=(const T* InObject) {
    Id = InObject ? InObject->GetUniqueID() : 0;
    return *this;
  }
  TWeakObjectPtr& operator=(std::nullptr_t) {
    Id = 0;
    return *this;
  }

  T* Get() const { return Id ? static_cast<T*>(FindObjectById(Id)) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return IsValid(); }
  bool IsValid() const { return Get() != nullptr; }
  // True when it never pointed at anything (or was reset).
  bool IsExplicitlyNull() const { return Id == 0; }
  // True when it pointed at an object that is now gone.
  bool IsStale() const { return Id != 0 && Get() == nullptr; }
  void Reset() { Id = 0; }
  uint64 GetId() const { return Id; }

  friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Id == B.Id; }
  friend bool operator<(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Id < B.Id; }

 private:
  uint64 Id = 0;
};

template <class T>
struct std::hash<TWeakObjectPtr<T>> {
  size_t operator()(const TWeakObjectPtr<T>& P) const { return std::hash<uint64>{}(P.GetId()); }
};

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object) {
  return TWeakObjectPtr<T>(Object);
}
