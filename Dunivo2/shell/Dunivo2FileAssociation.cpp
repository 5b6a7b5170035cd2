// The ".dunivo2" file type is registered for the current user at every start,
// and a project file named on the command line is kept to be opened at start.
#include <cstdlib>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2UpdateLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/io/settings/CommandLine.h"
#include "engine/os/FileAssociation.h"

namespace {

FString RunningExecutablePath() {
  std::error_code Error;
  const std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
  return Error ? FString() : Exe.string();
}

// Test and scripted runs redirect the saved data; they leave the user's desktop alone too.
bool IsSavedDirOverridden() {
  FString Ignored;
  return std::getenv("DUNIVO2_SAVED_DIR") || FParse::Value(FCommandLine::GetArgs(), "saveddir=", Ignored);
}
}  // namespace

void UDunivo2ProjectSaveSubsystem::Initialize(FSubsystemCollectionBase& Collection) {
  Super::Initialize(Collection);
  if (IsSavedDirOverridden()) {
    D2_LOG(LogDunivo2Project, Log, "Saved data redirected: the file association is not written.");
  } else {
    RegisterFileAssociation();
  }
  StartupProjectPath = FindStartupProjectPath(FCommandLine::GetArgs());
}

FString UDunivo2ProjectSaveSubsystem::ResolveAssociatedExecutable(const FString& ExecutablePath) {
  const FString Root = Dunivo2Update::FindInstallationRoot(FPaths::GetPath(ExecutablePath));
  if (Root.empty()) return ExecutablePath;
  const FString Installed = FPaths::Combine(Root, "current", FPaths::GetCleanFilename(ExecutablePath));
  return FPaths::FileExists(Installed) ? Installed : ExecutablePath;
}

void UDunivo2ProjectSaveSubsystem::RegisterFileAssociation() {
  const FString Running = RunningExecutablePath();
  if (Running.empty()) return;
  FFileAssociation Association;
  Association.MimeType = "application/x-dunivo2";
  Association.Comment = "Thiet ke Dunivo2";
  Association.GlobPattern = "*.dunivo2";
  Association.DesktopEntryName = "Dunivo2.Project.desktop";
  Association.ApplicationName = "Dunivo2";
  Association.ExecutablePath = ResolveAssociatedExecutable(Running);
  // Failures leave the application running without the association.
  FFileAssociations::Register(Association);
}

FString UDunivo2ProjectSaveSubsystem::FindStartupProjectPath(const std::vector<FString>& Args) {
  for (const FString& Token : Args) {
    if (!Str::EndsWith(Token, ".dunivo2", true) || !FPaths::FileExists(Token)) continue;
    return FPaths::ConvertRelativePathToFull(Token);
  }
  return {};
}
