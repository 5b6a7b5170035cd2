#pragma once
// Modules registered by static initialisers and started with the engine.
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/CoreTypes.h"

class IModuleInterface {
 public:
  virtual ~IModuleInterface() = default;
  virtual void StartupModule() {}
  virtual void ShutdownModule() {}
  virtual bool IsGameModule() const { return false; }
};

// The engine's default implementation: no start-up or shut-down code.
class FDefaultModuleImpl : public IModuleInterface {};
class FDefaultGameModuleImpl : public FDefaultModuleImpl {
 public:
  bool IsGameModule() const override { return true; }
};

class FModuleManager {
 public:
  using FFactory = std::function<std::unique_ptr<IModuleInterface>()>;

  static FModuleManager& Get();

  // A name registered twice keeps its first registration.
  void RegisterModule(const FString& Name, FFactory Factory);
  bool IsModuleRegistered(const FString& Name) const;
  // Null until the module has been started.
  IModuleInterface* GetModule(const FString& Name) const;
  std::vector<FString> GetModuleNames() const;  // in registration order

  // Creates and starts every registered module not yet started, in registration order.
  void StartupModules();
  // Shuts down and destroys the started modules, in reverse order.
  void ShutdownModules();

 private:
  struct FEntry {
    FString Name;
    FFactory Factory;
    std::unique_ptr<IModuleInterface> Instance;
  };
  std::vector<FEntry> Entries;
};

// Registers a module at static-initialisation time.
struct FModuleRegistrant {
  FModuleRegistrant(const char* Name, FModuleManager::FFactory Factory) {
    FModuleManager::Get().RegisterModule(Name, std::move(Factory));
  }
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                      \
  static const ::FModuleRegistrant D2ModuleRegistrant_##ModuleName{                        \
      #ModuleName, []() -> std::unique_ptr<::IModuleInterface> { return std::make_unique<ModuleImplClass>(); }}
#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// The game's own module; also names the project.
struct FPrimaryGameNameRegistrant {
  explicit FPrimaryGameNameRegistrant(const char* GameName) { FApp::SetProjectName(GameName); }
};
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
  IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName);                      \
  static const ::FPrimaryGameNameRegistrant D2PrimaryGameName_##ModuleName{GameName}
