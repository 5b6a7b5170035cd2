#pragma once
// What the engine takes from the command line.
//   --headless     no window (also DUNIVO2_HEADLESS=1)
//   --size WxH     virtual viewport size (also --size=WxH), default 1920x1080
//   -ExecCmds="a, b"  console commands, run one per frame once the first level is loaded
// -saveddir= is read by the paths service from the same command line.
#include <vector>

#include "engine/core/CoreTypes.h"

struct FEngineOptions {
  bool bHeadless = false;
  int32 ViewportWidth = 1920;
  int32 ViewportHeight = 1080;
  std::vector<FString> ExecCmds;
};

// False (with a message) when a switch has a value that does not parse.
bool ParseEngineOptions(const std::vector<FString>& Args, FEngineOptions& Out, FString& OutError);
// "1600x900" into its two numbers (each 1..16384).
bool ParseViewportSize(const FString& Text, int32& OutWidth, int32& OutHeight);
