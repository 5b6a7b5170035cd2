#pragma once
// One frame stepped as the application's loop steps it (FEngineLoop::Tick): the begin-frame hooks,
// posted game-thread work, the core ticker, the world and widget tick, the render hook and garbage
// collection. Without the loop's console lines and frame-rate limit; a driven clock moves by the step.
#include <vector>

#include "engine/app/EngineLoop.h"
#include "engine/core/object/Object.h"
#include "engine/core/time/Async.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/core/time/Ticker.h"

inline void RunAppFrame(float DeltaSeconds) {
  if (FEngineClock::IsDriven()) FEngineClock::Advance(DeltaSeconds);
  FEngineHooks& H = FEngineLoop::Hooks();
  const std::vector<FEngineHooks::FOrderedFrame> BeginFrame = H.BeginFrame;
  for (const auto& Entry : BeginFrame) {
    if (Entry.second) Entry.second(DeltaSeconds);
  }
  FGameThreadQueue::Drain();
  FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
  if (H.OnWorldTick) H.OnWorldTick(DeltaSeconds);
  if (H.OnRender) H.OnRender(DeltaSeconds);
  CollectGarbage();
}
