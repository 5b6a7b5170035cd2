/*
 * Lets code register callbacks and call them later without keeping the bound objects alive. The
 * dynamic delegates store an object id, a function name and an invoker that takes the object as
 * its first argument; each call looks the object up again by id and is skipped once that object is
 * garbage or freed. The multicast forms hold their entries through shared pointers, so a broadcast
 * can walk a copy of the list while handlers add or remove bindings. A removal flag on the shared
 * entry carries a removal into a broadcast already running.
 */
#pragma once
// Dynamic delegates bound by (object, function name), holding the object weakly,
// and a plain multicast delegate of std::functions.
//
//   TDynamicMulticastDelegate<void(float)> OnValueChanged;
//   OnValueChanged.AddDynamic(this, &UMyPanel::HandleValueChanged);   // name taken from the member
//   OnValueChanged.AddUnique(Panel, "HandleValueChanged");            // by name (registered function)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/object/Object.h"

namespace D2Delegates {
// "&UMyPanel::HandleClick" -> "HandleClick"
std::string FunctionNameFromMember(const char* MemberText);
}  // namespace D2Delegates

template <class Sig>
class TDynamicDelegate;

template <class R, class... Args>
class TDynamicDelegate<R(Args...)> {
 public:
  using FInvoker = std::function<R(UObject*, Args...)>;

  // Binds by name through the object's class functions; false when the class has none of that name and type.
  bool BindUFunction(UObject* InObject, const FName& InFunctionName) {
    // The old binding goes first, so a failed bind leaves the delegate unbound and not still tied
    // to its former target.
    Unbind();
    if (!InObject) return false;
    const auto* Found = InObject->GetClass()->template FindFunctionAs<R(UObject*, Args...)>(InFunctionName);
    if (!Found) {
      D2_LOG(LogDelegate, Warning, "%s has no function %s to bind", InObject->GetName().c_str(), InFunctionName.c_str());
      return false;
    }
    Object = InObject;
    FunctionName = InFunctionName;
    Invoker = *Found;
    return true;
  }

  // Needs no registered function, since the member pointer itself is captured and the text serves
  // just as the name. The cast back to T holds because Object was set from a T* in the same call.
  // A null InObject stores id 0, so IsBound() stays false although Invoker is set.
  template <class T>
  void BindDynamicImpl(T* InObject, R (T::*Func)(Args...), const char* MemberText) {
    Object = InObject;
    FunctionName = D2Delegates::FunctionNameFromMember(MemberText);
    Invoker = [Func](UObject* O, Args... A) -> R { return (static_cast<T*>(O)->*Func)(std::forward<Args>(A)...); };
  }

  bool IsBound() const { return Invoker && Object.IsValid(); }
  // Answers false for an object already marked as garbage, because the weak pointer then yields
  // null while InObject is not null.
  bool IsBoundToObject(const UObject* InObject) const { return InObject && Object.Get() == InObject; }
  void Unbind() {
    Object.Reset();
    FunctionName.clear();
    Invoker = nullptr;
  }
  const FName& GetFunctionName() const { return FunctionName; }
  UObject* GetUObject() const { return Object.Get(); }

  // Unbound or dead targets give a value-initialized result, 0 for an int32, so R must be default
  // constructible or void. A caller that has to tell this from a real result should check
  // IsBound() first.
  R Execute(Args... A) const {
    UObject* O = Object.Get();
    if (!O || !Invoker) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    return Invoker(O, std::forward<Args>(A)...);
  }
  // The bool tells whether the call was made; a value returned by the function is dropped.
  bool ExecuteIfBound(Args... A) const {
    if (!IsBound()) return false;
    Execute(std::forward<Args>(A)...);
    return true;
  }

 private:
  TWeakObjectPtr<UObject> Object;
  FName FunctionName;
  FInvoker Invoker;
};

template <class Sig>
class TDynamicMulticastDelegate;

template <class... Args>
class TDynamicMulticastDelegate<void(Args...)> {
 public:
  using FInvoker = std::function<void(UObject*, Args...)>;

  // Does not look for duplicates: adding the same pair twice makes two entries, and Broadcast
  // calls the function twice.
  template <class T>
  void AddDynamicImpl(T* InObject, void (T::*Func)(Args...), const char* MemberText) {
    AddEntry(InObject, D2Delegates::FunctionNameFromMember(MemberText),
             [Func](UObject* O, Args... A) { (static_cast<T*>(O)->*Func)(std::forward<Args>(A)...); });
  }
  template <class T>
  void AddUniqueDynamicImpl(T* InObject, void (T::*Func)(Args...), const char* MemberText) {
    const std::string Name = D2Delegates::FunctionNameFromMember(MemberText);
    if (Contains(InObject, Name)) return;
    AddDynamicImpl(InObject, Func, MemberText);
  }
  template <class T>
  void RemoveDynamicImpl(T* InObject, void (T::*)(Args...), const char* MemberText) {
    Remove(InObject, D2Delegates::FunctionNameFromMember(MemberText));
  }

  // By name, through the class's registered functions. Adding the same pair twice has no effect.
  bool AddUnique(UObject* InObject, const FName& FunctionName) {
    if (!InObject) return false;
    if (Contains(InObject, FunctionName)) return true;
    const auto* Found = InObject->GetClass()->template FindFunctionAs<void(UObject*, Args...)>(FunctionName);
    if (!Found) {
      D2_LOG(LogDelegate, Warning, "%s has no function %s to bind", InObject->GetName().c_str(), FunctionName.c_str());
      return false;
    }
    AddEntry(InObject, FunctionName, *Found);
    return true;
  }

  // Compares ids, not live pointers, so an entry still matches after its object became garbage.
  // Names are compared with case, unlike object names. A null InObject counts as id 0 and matches
  // just entries that were added with a null object.
  bool Contains(const UObject* InObject, const FName& FunctionName) const {
    for (const auto& E : Entries) {
      if (!E->bRemoved && E->Object.GetId() == (InObject ? InObject->GetUniqueID() : 0) && E->FunctionName == FunctionName) {
        return true;
      }
    }
    return false;
  }
  bool IsAlreadyBound(const UObject* InObject, const FName& FunctionName) const { return Contains(InObject, FunctionName); }

  // Takes out every entry of the pair, duplicates included. The flag must be set before Compact()
  // erases, because a running Broadcast holds its own pointers to these entries and learns of the
  // removal from the flag alone.
  void Remove(const UObject* InObject, const FName& FunctionName) {
    for (auto& E : Entries) {
      if (E->Object.GetId() == (InObject ? InObject->GetUniqueID() : 0) && E->FunctionName == FunctionName) E->bRemoved = true;
    }
    Compact();
  }
  void RemoveAll(const UObject* InObject) {
    for (auto& E : Entries) {
      if (E->Object.GetId() == (InObject ? InObject->GetUniqueID() : 0)) E->bRemoved = true;
    }
    Compact();
  }
  void Clear() {
    for (auto& E : Entries) E->bRemoved = true;
    Entries.clear();
  }
  bool IsBound() const {
    for (const auto& E : Entries) {
      if (!E->bRemoved && E->Object.IsValid()) return true;
    }
    return false;
  }
  // Counts entries whose object has died as well, since they stay in the list until removed. Num()
  // can thus be 1 while IsBound() is false.
  int32 Num() const { return static_cast<int32>(Entries.size()); }

  // Calls every binding whose object still lives; bindings removed during the call are skipped.
  void Broadcast(Args... A) const {
    // Handlers may change Entries, which would invalidate iterators into it. The copy shares the
    // entries, keeps a running invoker alive when its binding is removed, and leaves bindings
    // added meanwhile to the next broadcast.
    const std::vector<std::shared_ptr<FEntry>> Snapshot = Entries;
    for (const auto& E : Snapshot) {
      if (E->bRemoved) continue;
      // The arguments are passed on without std::forward, so one handler cannot move from a value
      // that the next one still needs.
      if (UObject* O = E->Object.Get()) E->Invoker(O, A...);
    }
  }

 private:
  struct FEntry {
    TWeakObjectPtr<UObject> Object;
    FName FunctionName;
    FInvoker Invoker;
    bool bRemoved = false;
  };
  void AddEntry(UObject* InObject, FName Name, FInvoker Invoker) {
    auto E = std::make_shared<FEntry>();
    E->Object = InObject;
    E->FunctionName = std::move(Name);
    E->Invoker = std::move(Invoker);
    Entries.push_back(std::move(E));
  }
  void Compact() {
    std::erase_if(Entries, [](const std::shared_ptr<FEntry>& E) { return E->bRemoved; });
  }
  std::vector<std::shared_ptr<FEntry>> Entries;
};

// The macros turn the member pointer expression into text as well, so Func should be written out
// as &UMyPanel::HandleClick: passing a variable would file the binding under the variable's name.
#define BindDynamic(Object, Func) BindDynamicImpl(Object, Func, #Func)
#define AddDynamic(Object, Func) AddDynamicImpl(Object, Func, #Func)
#define AddUniqueDynamic(Object, Func) AddUniqueDynamicImpl(Object, Func, #Func)
#define RemoveDynamic(Object, Func) RemoveDynamicImpl(Object, Func, #Func)

// A plain multicast delegate of callables, removed by handle.
struct FDelegateHandle {
  // Zero means no binding. Ids are counted per delegate, so two delegates can both hand out 1, and
  // a handle has meaning just for the delegate that returned it.
  uint64 Id = 0;
  bool IsValid() const { return Id != 0; }
  void Reset() { Id = 0; }
  friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) { return A.Id == B.Id; }
};

template <class Sig>
class TMulticastDelegate;

template <class... Args>
class TMulticastDelegate<void(Args...)> {
 public:
  FDelegateHandle Add(std::function<void(Args...)> Fn) {
    auto E = std::make_shared<FEntry>();
    E->Handle.Id = ++NextId;
    E->Fn = std::move(Fn);
    Entries.push_back(E);
    return E->Handle;
  }
  // Calls Fn only while Owner lives.
  FDelegateHandle AddWeak(const UObject* Owner, std::function<void(Args...)> Fn) {
    // The entry itself outlives Owner: it turns into a call that does nothing, still counts for
    // IsBound(), and stays until removed by its handle or by Clear().
    TWeakObjectPtr<UObject> Weak(Owner);
    return Add([Weak, Fn = std::move(Fn)](Args... A) {
      if (Weak.IsValid()) Fn(A...);
    });
  }
  // A reset handle matches nothing, since issued ids start at 1. A handler may remove itself while
  // it runs, as the snapshot in Broadcast still owns its entry.
  void Remove(FDelegateHandle Handle) {
    for (auto& E : Entries) {
      if (E->Handle == Handle) E->bRemoved = true;
    }
    std::erase_if(Entries, [](const std::shared_ptr<FEntry>& E) { return E->bRemoved; });
  }
  void Clear() {
    for (auto& E : Entries) E->bRemoved = true;
    Entries.clear();
  }
  bool IsBound() const { return !Entries.empty(); }
  void Broadcast(Args... A) const {
    const auto Snapshot = Entries;
    for (const auto& E : Snapshot) {
      if (!E->bRemoved) E->Fn(A...);
    }
  }

 private:
  struct FEntry {
    FDelegateHandle Handle;
    std::function<void(Args...)> Fn;
    bool bRemoved = false;
  };
  // Clear() leaves this counter alone, so a handle from before it cannot match a binding added
  // later.
  uint64 NextId = 0;
  std::vector<std::shared_ptr<FEntry>> Entries;
};
