// Linked into every suite; gtest_main is not used so suites can share set-up.
// Every test process gets XDG data and config folders of its own, so nothing a
// test does (file association, saved data, settings) reaches the user's folders.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string Home = (std::filesystem::temp_directory_path() / "d2-test-xdg-XXXXXX").string();
  if (!mkdtemp(Home.data())) {
    perror("mkdtemp");
    return 1;
  }
  setenv("XDG_DATA_HOME", (Home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Home + "/config").c_str(), 1);
  const int Result = RUN_ALL_TESTS();
  std::error_code Ignored;
  std::filesystem::remove_all(Home, Ignored);
  return Result;
}
