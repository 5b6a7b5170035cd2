#pragma once
// Process-wide application facts.
#include "engine/core/CoreTypes.h"

// The project name, a fixed buffer so a static initialiser may set it in any order.
extern char GInternalProjectName[64];

class FApp {
 public:
  static FString GetProjectName() { return GInternalProjectName; }
  // Truncates to the buffer.
  static void SetProjectName(const char* Name);
  // No window: offscreen rendering, virtual viewport. Starts as DUNIVO2_HEADLESS=1 says.
  static bool IsHeadless();
  static void SetHeadless(bool bHeadless);
};
