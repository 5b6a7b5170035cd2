/*
 * Keeps the registry that maps names to runtime classes and answers questions about their ancestry
 * and named functions. Registration creates a class and files it under its C++ name and its short
 * name, which FindClass then searches. Function lookups walk from a class up its super chain, so
 * the nearest definition wins.
 */
#include "engine/core/object/Object.h"

#include <map>

namespace {
std::map<std::string, UClass*, FCaseInsensitiveLess>& ClassesByName() {
  // Built on first call, so static initialisers in other files can register in whatever order they
  // run; it is never destroyed.
  static auto* Map = new std::map<std::string, UClass*, FCaseInsensitiveLess>();
  return *Map;
}

std::string StripPrefix(const std::string& CppName) {
  // The second letter must be a capital: "APlayerController" loses its A, but "Actor" stays whole.
  if (CppName.size() > 1 && (CppName[0] == 'U' || CppName[0] == 'A') && CppName[1] >= 'A' && CppName[1] <= 'Z') {
    return CppName.substr(1);
  }
  return CppName;
}
}  // namespace

// Name is declared before CppName, so StripPrefix reads InName before the move; reordering those
// members would break this.
UClass::UClass(std::string InName, UClass* InSuper, FFactory InFactory)
    : Name(StripPrefix(InName)), CppName(std::move(InName)), Super(InSuper), Factory(InFactory) {}

bool UClass::IsChildOf(const UClass* Other) const {
  // Starts at this, so a class counts as its own child.
  for (const UClass* C = this; C; C = C->Super) {
    if (C == Other) return true;
  }
  return false;
}

UObject* UClass::GetDefaultObject() const {
  if (!DefaultObject && Factory) {
    DefaultObject = StaticConstructObject(this, nullptr, "Default__" + Name, RF_ClassDefaultObject | RF_Rooted);
  }
  return DefaultObject;
}

void UClass::AddFunction(const std::string& FuncName, std::any Invoker) { Functions[FuncName] = std::move(Invoker); }

const std::any* UClass::FindFunction(const std::string& FuncName) const {
  for (const UClass* C = this; C; C = C->Super) {
    auto It = C->Functions.find(FuncName);
    // The pointer stays valid as other functions are added, because std::map does not move its
    // entries.
    if (It != C->Functions.end()) return &It->second;
  }
  return nullptr;
}

void UClass::AddExecFunction(const std::string& FuncName, FExecInvoker Invoker) {
  ExecFunctions[FuncName] = std::move(Invoker);
}

const UClass::FExecInvoker* UClass::FindExecFunction(const std::string& FuncName) const {
  for (const UClass* C = this; C; C = C->Super) {
    auto It = C->ExecFunctions.find(FuncName);
    if (It != C->ExecFunctions.end()) return &It->second;
  }
  return nullptr;
}

const FStructInfo* UClass::GetProperties() const { return Properties; }

UClass* UClass::FindClass(const std::string& NameOrCppName) {
  auto& Map = ClassesByName();
  auto It = Map.find(NameOrCppName);
  return It == Map.end() ? nullptr : It->second;
}

std::vector<UClass*> UClass::GetAllClasses() {
  std::vector<UClass*> Out;
  for (auto& [Key, Class] : ClassesByName()) {
    // A class can sit under two keys; accepting only its C++ name lists it once.
    if (Key == Class->GetCppName()) Out.push_back(Class);
  }
  return Out;
}

namespace D2ClassRegistration {
UClass* RegisterClass(const char* CppName, UClass* Super, UClass::FFactory Factory) {
  UClass* Class = new UClass(CppName, Super, Factory);
  auto& Map = ClassesByName();
  Map[Class->GetCppName()] = Class;
  // Unlike the assignment above, emplace keeps an existing entry, so a short name cannot displace
  // another class.
  Map.emplace(Class->GetName(), Class);
  return Class;
}
}  // namespace D2ClassRegistration
