/*
 * Runs the life of the single engine object: start-up, level changes, the steps of a frame, and
 * shutdown. A travel request is only stored as a package path; the start of the next frame takes
 * it and swaps the worlds, so a running tick does not lose its world to a queued request. The old
 * world is torn down before the new one is made, and a level that fails to load gives way to the
 * menu level. Console lines that nothing else claims are offered to the player's objects through a
 * fallback installed during static initialisation.
 */
#include "engine/world/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/PlayerController.h"
#include "engine/world/level/LevelLoader.h"

UEngine* GEngine = nullptr;
const char* const UEngine::MenuLevelPackage = "/Game/LevelMap/LV_Menu";

// The delegate is a function-local static, so it is built on first use and can be bound from
// another file's static initialiser whatever order those run in.
TMulticastDelegate<void(UWorld*)>& FWorldDelegates::OnWorldBeginTearDown() {
  static TMulticastDelegate<void(UWorld*)> Delegate;
  return Delegate;
}
TMulticastDelegate<void(UWorld*)>& FWorldDelegates::OnPostWorldBeginPlay() {
  static TMulticastDelegate<void(UWorld*)> Delegate;
  return Delegate;
}

namespace {
// Console lines nobody registered go to the exec functions of the player's objects.
bool RunExecFunction(UObject* Object, const FString& Command, const std::vector<FString>& Args) {
  // Candidates may be null, for example when there is no controller or pawn, so that is settled
  // here and the caller need not filter them.
  if (!IsValid(Object)) return false;
  const UClass::FExecInvoker* Invoker = Object->GetClass()->FindExecFunction(Command);
  return Invoker && (*Invoker)(Object, Args);
}

// The lambda runs once, while this constant is being initialised; the constant exists only to
// trigger it.
const bool GExecFallbackInstalled = [] {
  // The new handler must hold the old one, yet the old one is known only when SetExecFallback
  // returns. The shared cell is captured empty and filled by that assignment, and the handler
  // keeps it alive.
  auto Previous = std::make_shared<FConsoleExecFallback>();
  *Previous = IConsoleManager::Get().SetExecFallback(
      [Previous](const FString& Command, const std::vector<FString>& Args, UWorld* World, FConsoleOutput& Out) {
        if (!World && GEngine) World = GEngine->GetCurrentWorld();
        if (World) {
          APlayerController* PC = World->GetFirstPlayerController();
          // The order is the priority: controller, its pawn, game mode, game instance. The first
          // one whose exec function returns true ends the search.
          UObject* Candidates[] = {PC, PC ? PC->GetPawn() : nullptr, World->GetAuthGameMode(), World->GetGameInstance()};
          for (UObject* O : Candidates) {
            if (RunExecFunction(O, Command, Args)) return true;
          }
        }
        // Nobody took the line, so it goes on to the handler that was installed before, if there
        // was one.
        return *Previous && (*Previous)(Command, Args, World, Out);
      });
  return true;
}();
}  // namespace

// A second call returns the existing engine and ignores both arguments. A StartLevel that does not
// resolve becomes an empty path, which LoadMap answers with the menu level.
UEngine* UEngine::Init(const FString& StartLevel, UClass* GameInstanceClass) {
  if (GEngine) return GEngine;
  UEngine* Engine = NewObject<UEngine>(nullptr, "GameEngine", RF_Rooted);
  // Set before the game instance starts, so subsystems can reach GEngine from Initialize. No world
  // exists yet at that point.
  GEngine = Engine;
  Engine->Viewport = NewObject<UGameViewportClient>(Engine, "GameViewport");
  Engine->GameInstance = NewObject<UGameInstance>(Engine, GameInstanceClass, "GameInstance");
  Engine->GameInstance->Init();
  Engine->LoadMap(StartLevel.empty() ? FString(MenuLevelPackage) : ResolveLevelPackage(StartLevel));
  return Engine;
}

void UEngine::Shutdown() {
  UEngine* Engine = GEngine;
  if (!Engine) return;
  // The world goes first, while the subsystems are still running, and GEngine is cleared last so
  // that teardown code can still use it.
  Engine->DestroyCurrentWorld();
  if (UGameInstance* GI = Engine->GameInstance.Get()) {
    GI->Shutdown();
    GI->MarkAsGarbage();
  }
  Engine->GameInstance = nullptr;
  Engine->Viewport = nullptr;
  Engine->MarkAsGarbage();
  GEngine = nullptr;
}

UWorld* UEngine::GetCurrentWorld() const { return World.Get(); }

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const {
  UWorld* Found = IsValid(Object) ? Object->GetWorld() : nullptr;
  if (!Found && ErrorMode != EGetWorldErrorMode::ReturnNull) {
    D2_LOG(LogWorld, Warning, "No world for %s", Object ? Object->GetName().c_str() : "null");
  }
  return Found;
}

FString UEngine::ResolveLevelPackage(const FString& LevelName, FString* OutError) {
  const FString Name = Str::Trim(LevelName);
  if (Name.empty()) {
    if (OutError) *OutError = "empty level name";
    return {};
  }
  FString Path = Name;
  // Name is not empty here, so reading its first character is valid. "LV_Phong1" becomes
  // "/Game/LevelMap/LV_Phong1"; a name that starts with a slash is kept as it is.
  if (Name[0] != '/') {
    // A bare name ("LV_Phong1") lives under /Game/LevelMap/.
    Path = FString("/Game/LevelMap/") + Name;
  }
  if (!IsValidContentPath(Path)) {
    if (OutError) *OutError = "not a valid package name: " + LevelName;
    return {};
  }
  return ContentPackageName(Path);
}

bool UEngine::SetClientTravel(const FString& LevelName, FString* OutError) {
  FString Error;
  const FString Package = ResolveLevelPackage(LevelName, &Error);
  if (Package.empty()) {
    D2_LOG(LogWorld, Warning, "Travel refused: %s", Error.c_str());
    if (OutError) *OutError = Error;
    return false;
  }
  // A later request in the same frame replaces an earlier one; a refused name leaves the queued
  // one untouched.
  PendingTravel = Package;
  return true;
}

void UEngine::ProcessPendingTravel() {
  if (PendingTravel.empty()) return;
  // The request is taken out before loading, so a level that asks for travel while it begins play
  // queues a new request for the next frame instead of having it wiped afterwards.
  const FString Package = std::move(PendingTravel);
  PendingTravel.clear();
  LoadMap(Package);
}

void UEngine::DestroyCurrentWorld() {
  UWorld* Old = World.Get();
  if (!Old) return;
  // Listeners run while the world is still current and its actors have not ended play; the
  // references to it are dropped only after TearDown.
  FWorldDelegates::OnWorldBeginTearDown().Broadcast(Old);
  Old->TearDown(EEndPlayReason::LevelTransition);
  if (GameInstance) GameInstance->SetWorld(nullptr);
  Old->MarkAsGarbage();
  World = nullptr;
}

UWorld* UEngine::LoadMap(const FString& PackageName) {
  DestroyCurrentWorld();
  FInputSystem::Get().FocusLost();  // keys held across travel are let go
  auto MakeWorld = [this](const FString& Package) {
    // The object name is the part after the last slash: in "/Game/LevelMap/LV_Menu" that slash is
    // at index 14, so substr(15) gives "LV_Menu".
    UWorld* W = NewObject<UWorld>(this, Package.substr(Package.rfind('/') + 1));
    W->SetPackageName(Package);
    W->SetGameInstance(GameInstance.Get());
    return W;
  };
  UClass* GameModeClass = nullptr;
  FString Error;
  UWorld* NewWorld = MakeWorld(PackageName);
  bool bLoaded = !PackageName.empty() && LevelLoader::LoadLevel(*NewWorld, PackageName, GameModeClass, Error);
  if (!bLoaded) {
    D2_LOG(LogWorld, Warning, "Level %s did not load (%s); opening %s", PackageName.c_str(), Error.c_str(), MenuLevelPackage);
    // The failed world may be partly filled, so it is discarded and the fallback starts from a
    // fresh one, with any game mode class it had set forgotten.
    NewWorld->TearDown();
    NewWorld->MarkAsGarbage();
    NewWorld = MakeWorld(MenuLevelPackage);
    GameModeClass = nullptr;
    // When the menu level itself was what failed, it is not tried again and the new world stays
    // empty.
    if (!Str::EqualsIgnoreCase(PackageName, MenuLevelPackage) &&
        !LevelLoader::LoadLevel(*NewWorld, MenuLevelPackage, GameModeClass, Error)) {
      D2_LOG(LogWorld, Error, "The menu level did not load either (%s); starting an empty world", Error.c_str());
    }
  }
  // The world becomes current before the game mode is spawned, so code run by the spawn, Login or
  // BeginPlay can find it through the engine and the game instance.
  World = NewWorld;
  if (GameInstance) GameInstance->SetWorld(NewWorld);
  if (!GameModeClass) GameModeClass = AGameModeBase::GetGlobalDefaultGameModeClass();
  FActorSpawnParameters Params;
  Params.Name = GameModeClass->GetName();
  if (auto* GameMode = Cast<AGameModeBase>(NewWorld->SpawnActor(GameModeClass, static_cast<const FTransform*>(nullptr), Params))) {
    NewWorld->SetGameMode(GameMode);
    // Login comes before BeginPlay, so the game mode has handled it by the time the world starts
    // playing.
    GameMode->Login();
  }
  NewWorld->BeginPlay();
  FWorldDelegates::OnPostWorldBeginPlay().Broadcast(NewWorld);
  return NewWorld;
}

void UEngine::BeginFrame() {
  FInputSystem::Get().BeginFrame();
  // Travel follows input, so a request made while input is applied is carried out in this same
  // frame.
  ProcessPendingTravel();
}

void UEngine::Tick(float DeltaSeconds) {
  if (GameInstance) GameInstance->GetTimerManager().Tick(DeltaSeconds);
  if (UWorld* W = World.Get()) W->Tick(DeltaSeconds);
}

void UEngine::EndFrame() {
  if (UWorld* W = World.Get()) W->CleanupDestroyedActors();
}

void UEngine::RunFrame(float DeltaSeconds) {
  // The clock moves first, so everything in the frame sees the new time. Garbage collection comes
  // last, after EndFrame has let go of destroyed actors.
  if (FEngineClock::IsDriven()) FEngineClock::Advance(DeltaSeconds);
  BeginFrame();
  Tick(DeltaSeconds);
  EndFrame();
  CollectGarbage();
}

bool UEngine::Exec(UWorld* InWorld, const FString& Command, FConsoleOutput* Out) {
  return IConsoleManager::Get().ProcessUserConsoleInput(Command, InWorld ? InWorld : World.Get(), Out);
}
