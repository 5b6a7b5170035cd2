/*
 * Keeps the list of named modules and runs their lifetimes. Registration stores only a factory;
 * start-up creates the instances in list order, and shut-down destroys them in reverse, so a
 * module can rely on those registered before it. Names are compared without regard to case, both
 * for duplicates and for lookups.
 */
#include "engine/app/ModuleManager.h"

#include "engine/core/Log.h"

FModuleManager& FModuleManager::Get() {
  // Built on first use, because registrants call this during static initialisation.
  static FModuleManager Manager;
  return Manager;
}

void FModuleManager::RegisterModule(const FString& Name, FFactory Factory) {
  if (IsModuleRegistered(Name)) {
    D2_LOG(LogModuleManager, Warning, "Module '%s' is already registered", Name.c_str());
    return;
  }
  Entries.push_back(FEntry{Name, std::move(Factory), nullptr});
}

bool FModuleManager::IsModuleRegistered(const FString& Name) const {
  for (const FEntry& E : Entries) {
    if (Str::EqualsIgnoreCase(E.Name, Name)) return true;
  }
  return false;
}

IModuleInterface* FModuleManager::GetModule(const FString& Name) const {
  for (const FEntry& E : Entries) {
    if (Str::EqualsIgnoreCase(E.Name, Name)) return E.Instance.get();
  }
  return nullptr;
}

std::vector<FString> FModuleManager::GetModuleNames() const {
  std::vector<FString> Names;
  for (const FEntry& E : Entries) Names.push_back(E.Name);
  return Names;
}

void FModuleManager::StartupModules() {
  for (FEntry& E : Entries) {
    // Skipping existing instances lets a second call start only what was added since.
    if (E.Instance || !E.Factory) continue;
    E.Instance = E.Factory();
    if (E.Instance) E.Instance->StartupModule();
  }
}

void FModuleManager::ShutdownModules() {
  for (auto It = Entries.rbegin(); It != Entries.rend(); ++It) {
    if (!It->Instance) continue;
    It->Instance->ShutdownModule();
    // The factory stays in the entry, so a later StartupModules creates a fresh instance.
    It->Instance.reset();
  }
}
