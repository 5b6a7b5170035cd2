#include "engine/app/App.h"

#include <atomic>
#include <cstring>

char GInternalProjectName[64] = "UnrealGame";

namespace {
std::atomic<bool> GHeadless{false};
}

void FApp::SetProjectName(const char* Name) {
  std::strncpy(GInternalProjectName, Name ? Name : "", sizeof(GInternalProjectName) - 1);
  GInternalProjectName[sizeof(GInternalProjectName) - 1] = '\0';
}

bool FApp::IsHeadless() { return GHeadless.load(); }
void FApp::SetHeadless(bool bHeadless) { GHeadless.store(bHeadless); }
