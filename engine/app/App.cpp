/*
 * Holds two process-wide settings: the project name in a fixed buffer, and an atomic headless flag
 * that starts from the environment and can be overridden later.
 */
#include "engine/app/App.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

char GInternalProjectName[64] = "UnrealGame";

namespace {
// Test runs set DUNIVO2_HEADLESS=1; --headless sets it through the frame loop.
bool HeadlessFromEnvironment() {
  const char* Value = std::getenv("DUNIVO2_HEADLESS");
  return Value && Value[0] == '1' && Value[1] == '\0';
}
std::atomic<bool> GHeadless{HeadlessFromEnvironment()};
}  // namespace

void FApp::SetProjectName(const char* Name) {
  std::strncpy(GInternalProjectName, Name ? Name : "", sizeof(GInternalProjectName) - 1);
  // strncpy writes no terminator when the name fills the 63 characters.
  GInternalProjectName[sizeof(GInternalProjectName) - 1] = '\0';
}

bool FApp::IsHeadless() { return GHeadless.load(); }
void FApp::SetHeadless(bool bHeadless) { GHeadless.store(bHeadless); }
