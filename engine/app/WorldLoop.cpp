// Connects the world and the widgets to the frame loop: start-up loads the first
// level, each frame applies input and travel, ticks the world and the widgets,
// and drops destroyed actors; shutdown tears the world down.
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/io/settings/CommandLine.h"
#include "engine/ui/SlateApplication.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/level/LevelLoader.h"

namespace {
// The first "/Game/..." argument names the level to start on.
FString StartLevelFromCommandLine() {
  for (const FString& Token : FCommandLine::GetArgs()) {
    if (Str::StartsWith(Token, "/Game/")) return Token;
  }
  return {};
}

const bool GWorldLoopHooks = [] {
  FEngineHooks& Hooks = FEngineLoop::Hooks();
  FEngineLoop::AddInitHook(100, [] {
    UEngine::Init(StartLevelFromCommandLine());
    if (!GEngine) return false;
    if (FEngineLoop* Loop = FEngineLoop::Get()) {
      const FEngineOptions& Options = Loop->GetOptions();
      const FVector2D Size(Options.ViewportWidth, Options.ViewportHeight);
      GEngine->GameViewport()->SetViewportSize(Size);
      GEngine->GameViewport()->SetHeadless(Options.bHeadless);
      FSlateApplication::Get().SetViewportSize(FIntPoint(Options.ViewportWidth, Options.ViewportHeight));
    }
    FWorldDelegates::OnWorldBeginTearDown().Add([](UWorld*) { FSlateApplication::Get().RemoveAllViewportWidgets(); });
    return true;
  });
  FEngineLoop::AddShutdownHook(100, [] {
    FSlateApplication::Get().RemoveAllViewportWidgets();
    UEngine::Shutdown();
  });
  FEngineLoop::AddBeginFrameHook(100, [](float) {
    if (GEngine) GEngine->BeginFrame();
  });
  Hooks.OnWorldTick = [](float DeltaSeconds) {
    if (!GEngine) return;
    GEngine->Tick(DeltaSeconds);
    FSlateApplication::Get().Tick(DeltaSeconds);
    GEngine->EndFrame();
  };
  Hooks.GetWorld = []() -> UWorld* { return GEngine ? GEngine->GetCurrentWorld() : nullptr; };
  Hooks.IsWorldReady = [] { return GEngine && GEngine->GetCurrentWorld() && !GEngine->HasPendingTravel(); };
  Hooks.OnTravel = [](const FString& Level, FString& OutMessage) {
    if (!GEngine) {
      OutMessage = "no engine is running";
      return false;
    }
    if (!GEngine->SetClientTravel(Level, &OutMessage)) return false;
    // The travel stays queued: it falls back to the menu, and says so now.
    const FString Package = UEngine::ResolveLevelPackage(Level);
    if (LevelLoader::LevelFileExists(Package)) return true;
    OutMessage = Printf("open %s: no level %s, it did not load; opening %s instead", Level.c_str(), Package.c_str(),
                        UEngine::MenuLevelPackage);
    return false;
  };
  return true;
}();
}  // namespace
