/*
 * Checks that opening an SDL window without a display fails with null and a message naming
 * --headless.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/SdlWindow.h"

TEST(SdlWindow, MissingDisplayGivesAClearMessageWithTheHeadlessHint) {
  const char* Saved = std::getenv("DISPLAY");
  const FString SavedDisplay = Saved ? Saved : "";
  const char* SavedWayland = std::getenv("WAYLAND_DISPLAY");
  const FString SavedWaylandDisplay = SavedWayland ? SavedWayland : "";
  if (!SavedDisplay.empty() || !SavedWaylandDisplay.empty()) GTEST_SKIP() << "a display is present";
  // Naming the driver makes SDL try X11 alone, not one that needs no display.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  FString Error;
  auto Window = FSdlWindow::Create(FWindowDesc(), Error);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(Window, nullptr);
  EXPECT_NE(Error.find("--headless"), FString::npos) << Error;
}
