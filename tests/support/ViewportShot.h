#pragma once
// A screenshot of a viewport for a test to read, kept in the folder D2_KEEP_SCREENSHOTS
// names when it is set (so a person can look at it), else in the test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Viewport.h"

inline FString TakeViewportShot(FAppViewport& Viewport, const FString& Name, const std::filesystem::path& TestFolder) {
  const char* Keep = std::getenv("D2_KEEP_SCREENSHOTS");
  const std::filesystem::path Folder = Keep && *Keep ? std::filesystem::path(Keep) : TestFolder;
  std::filesystem::create_directories(Folder);
  const FString File = (Folder / Name).string();
  FString Message;
  EXPECT_TRUE(Viewport.Screenshot(File, Message)) << Message;
  return File;
}
