#pragma once
// Runtime classes: the registry, IsChildOf, factories and functions by name.
// Included from Object.h.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/StringUtil.h"

struct FStructInfo;

class UClass {
 public:
  using FFactory = UObject* (*)();
  // An exec function takes the words after its name; returns false when it cannot run.
  using FExecInvoker = std::function<bool(UObject*, const std::vector<std::string>& Args)>;

  UClass(std::string InName, UClass* InSuper, FFactory InFactory);

  // Name without the U/A prefix ("PlayerController"), as the engine reports it.
  const std::string& GetName() const { return Name; }
  // The C++ name with its prefix ("APlayerController").
  const std::string& GetCppName() const { return CppName; }
  UClass* GetSuperClass() const { return Super; }
  bool IsChildOf(const UClass* Other) const;
  template <class T>
  bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
  bool IsAbstract() const { return Factory == nullptr; }
  UObject* CreateInstance() const { return Factory ? Factory() : nullptr; }
  // A default object of the class, created on first use and rooted.
  UObject* GetDefaultObject() const;

  // Functions callable by name (dynamic delegates). Invoker type is std::function<R(UObject*, Args...)>.
  void AddFunction(const std::string& FuncName, std::any Invoker);
  const std::any* FindFunction(const std::string& FuncName) const;  // searches super classes
  template <class Sig>
  const std::function<Sig>* FindFunctionAs(const std::string& FuncName) const;

  // Console exec functions (matched ignoring case).
  void AddExecFunction(const std::string& FuncName, FExecInvoker Invoker);
  const FExecInvoker* FindExecFunction(const std::string& FuncName) const;

  // Reflected members (for saved games and data assets), or null.
  const FStructInfo* GetProperties() const;
  void SetProperties(const FStructInfo* Info) { Properties = Info; }

  static UClass* FindClass(const std::string& NameOrCppName);  // ignoring case
  static std::vector<UClass*> GetAllClasses();

 private:
  std::string Name;
  std::string CppName;
  UClass* Super;
  FFactory Factory;
  std::map<std::string, std::any> Functions;
  std::map<std::string, FExecInvoker, FCaseInsensitiveLess> ExecFunctions;
  const FStructInfo* Properties = nullptr;
  mutable UObject* DefaultObject = nullptr;
};

namespace D2ClassRegistration {
UClass* RegisterClass(const char* CppName, UClass* Super, UClass::FFactory Factory);

template <class T>
UClass* Register(const char* CppName, UClass* Super) {
  UClass::FFactory Factory = nullptr;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    Factory = []() -> UObject* { return new T(); };
  }
  return RegisterClass(CppName, Super, Factory);
}
}  // namespace D2ClassRegistration

template <class Sig>
const std::function<Sig>* UClass::FindFunctionAs(const std::string& FuncName) const {
  const std::any* Found = FindFunction(FuncName);
  return Found ? std::any_cast<std::function<Sig>>(Found) : nullptr;
}

// A class reference restricted to T and its subclasses.
template <class T>
class TSubclassOf {
 public:
  TSubclassOf() = default;
  TSubclassOf(UClass* InClass) : Class(InClass && InClass->IsChildOf(T::StaticClass()) ? InClass : nullptr) {}
  UClass* Get() const { return Class; }
  UClass* operator->() const { return Class; }
  operator UClass*() const { return Class; }
  explicit operator bool() const { return Class != nullptr; }

 private:
  UClass* Class = nullptr;
};

// Registers member functions for binding by name:
//   D2_REGISTER_FUNCTION(UMyWidget, HandleApplyClicked);   (at namespace scope in a .cpp)
namespace D2FunctionRegistration {
template <class T, class R, class... Args>
std::any MakeInvoker(R (T::*Func)(Args...)) {
  return std::function<R(UObject*, Args...)>([Func](UObject* Obj, Args... A) -> R {
    return (static_cast<T*>(Obj)->*Func)(std::forward<Args>(A)...);
  });
}
struct FRegistrar {
  FRegistrar(UClass* Class, const char* Name, std::any Invoker) { Class->AddFunction(Name, std::move(Invoker)); }
};
}  // namespace D2FunctionRegistration

#define D2_REGISTER_FUNCTION(Class, Func)                                              \
  static const ::D2FunctionRegistration::FRegistrar D2Registrar_##Class##_##Func{      \
      Class::StaticClass(), #Func, ::D2FunctionRegistration::MakeInvoker(&Class::Func)}
