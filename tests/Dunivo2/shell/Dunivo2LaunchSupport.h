#pragma once
// Runs the real dunivo2 executable as a child process, with an argument vector.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace Dunivo2Launch {
namespace fs = std::filesystem;

inline fs::path Dunivo2Binary() {
  if (const char* Override = std::getenv("DUNIVO2_BINARY")) return Override;
  // <build>/tests/test_dunivo2_shell -> <build>/Dunivo2/dunivo2
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Dunivo2" / "dunivo2";
}

struct FRunResult {
  int ExitCode = -1;  // -1: did not exit by itself
  std::string Output;  // stdout and stderr
};

struct FRunOptions {
  int TimeoutSeconds = 120;
  std::string WorkingDirectory;  // empty: ours
  std::vector<std::string> SetEnv;  // "NAME=value", over our environment
  std::vector<std::string> UnsetEnv;
  // Set: output goes to this file and only the program itself is waited for (what it
  // starts may keep the file open and run on).
  std::string OutputFile;
};

// Our environment with Options' changes.
inline std::vector<std::string> ChildEnvironment(const FRunOptions& Options) {
  std::vector<std::string> Env;
  auto Named = [](const std::string& Entry, const std::string& Name) {
    return Entry.size() > Name.size() && Entry.compare(0, Name.size(), Name) == 0 && Entry[Name.size()] == '=';
  };
  for (char** E = environ; *E; ++E) {
    const std::string Entry = *E;
    bool bDrop = false;
    for (const std::string& Name : Options.UnsetEnv) bDrop = bDrop || Named(Entry, Name);
    for (const std::string& Set : Options.SetEnv) bDrop = bDrop || Named(Entry, Set.substr(0, Set.find('=')));
    if (!bDrop) Env.push_back(Entry);
  }
  Env.insert(Env.end(), Options.SetEnv.begin(), Options.SetEnv.end());
  return Env;
}

// Runs Program (a path) with Args and collects its output until it exits.
inline FRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                             const FRunOptions& Options = {}) {
  FRunResult Result;
  std::vector<char*> Argv;
  Argv.push_back(const_cast<char*>(Program.c_str()));
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  std::vector<std::string> Env = ChildEnvironment(Options);
  std::vector<char*> Envp;
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);

  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) return Result;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  if (Options.OutputFile.empty()) {
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&Actions, 1, Options.OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_adddup2(&Actions, Options.OutputFile.empty() ? Pipe[1] : 1, 2);
  if (!Options.WorkingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&Actions, Options.WorkingDirectory.c_str());
  pid_t Pid = -1;
  const int SpawnError = posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  close(Pipe[1]);
  if (SpawnError != 0) {
    close(Pipe[0]);
    return Result;
  }
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Options.TimeoutSeconds);
  if (!Options.OutputFile.empty()) {
    close(Pipe[0]);
    int Status = 0;
    while (waitpid(Pid, &Status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > Deadline) {
        kill(Pid, SIGKILL);
        waitpid(Pid, &Status, 0);
        return Result;
      }
      usleep(20000);
    }
    if (WIFEXITED(Status)) Result.ExitCode = WEXITSTATUS(Status);
    return Result;
  }
  char Buffer[4096];
  for (;;) {
    pollfd Fd{Pipe[0], POLLIN, 0};
    const int Ready = poll(&Fd, 1, 200);
    if (Ready > 0) {
      const ssize_t N = read(Pipe[0], Buffer, sizeof(Buffer));
      if (N <= 0) break;  // every writer has closed: the child is done
      Result.Output.append(Buffer, static_cast<size_t>(N));
    }
    if (std::chrono::steady_clock::now() > Deadline) {
      kill(Pid, SIGKILL);
      break;
    }
  }
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  if (WIFEXITED(Status) && std::chrono::steady_clock::now() <= Deadline) Result.ExitCode = WEXITSTATUS(Status);
  return Result;
}

inline FRunResult RunDunivo2(const std::vector<std::string>& Args, int TimeoutSeconds = 120) {
  FRunOptions Options;
  Options.TimeoutSeconds = TimeoutSeconds;
  return RunProgram(Dunivo2Binary().string(), Args, Options);
}
}  // namespace Dunivo2Launch
