#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A temporary folder of this test process: CTest runs tests side by side, so fixed names collide.
inline std::filesystem::path TestTempDir(const std::string& Name) {
  return std::filesystem::temp_directory_path() / (Name + "-" + std::to_string(::getpid()));
}
