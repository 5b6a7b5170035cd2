#pragma once
// A fresh temporary folder per test that is also the saved-data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class FIoTempDirTest : public testing::Test {
 protected:
  void SetUp() override {
    char Pattern[] = "/tmp/d2io-XXXXXX";
    Dir = mkdtemp(Pattern);
    setenv("DUNIVO2_SAVED_DIR", Dir.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DUNIVO2_SAVED_DIR");
    std::error_code Ec;
    std::filesystem::remove_all(Dir, Ec);
  }
  std::string Path(const std::string& Name) const { return Dir + "/" + Name; }
  std::string Dir;
};
