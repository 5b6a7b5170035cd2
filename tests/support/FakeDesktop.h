#pragma once
// A PATH of fake desktop programs (xdg-open, gdbus) for the hand-offs to the desktop. Each
// call appends one line to a log: the program's name, then every argument in brackets. The
// programs are started detached, so a test waits for the lines it expects.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/TestTempDir.h"

class FFakeDesktop {
 public:
  explicit FFakeDesktop(const std::string& Name) : Dir(TestTempDir(Name)), Log(Dir / "calls.txt") {
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir / "bin");
    if (const char* Path = getenv("PATH")) OldPath = Path;
    setenv("PATH", (Dir / "bin").c_str(), 1);
    AddProgram("xdg-open");
  }
  ~FFakeDesktop() {
    setenv("PATH", OldPath.c_str(), 1);
    std::filesystem::remove_all(Dir);
  }
  // A recording program; Then runs after the record is written (its exit status counts).
  void AddProgram(const std::string& Name, const std::string& Then = "exit 0") {
    WriteScript(Name, "{ printf '%s' '" + Name + "'; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> '" +
                          Log.string() + "'\n" + Then);
  }
  void WriteScript(const std::string& Name, const std::string& Body) {
    const std::filesystem::path Script = Dir / "bin" / Name;
    std::ofstream(Script) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << Body << "\n";
    chmod(Script.c_str(), 0755);
  }
  void Remove(const std::string& Name) { std::filesystem::remove(Dir / "bin" / Name); }
  // The log once it holds Lines lines (or after ten seconds), emptied for the next step.
  std::string TakeCalls(size_t Lines) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string Text;
    for (;;) {
      Text = Read();
      if (size_t(std::count(Text.begin(), Text.end(), '\n')) >= Lines || std::chrono::steady_clock::now() > Deadline)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a call too many shows up too
    Text = Read();
    std::filesystem::remove(Log);
    return Text;
  }
  std::string Read() const {
    std::ifstream In(Log);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }

  const std::filesystem::path Dir;
  const std::filesystem::path Log;

 private:
  std::string OldPath;
};
