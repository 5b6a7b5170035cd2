/*
 * Runs each refresh tool on its folder and waits for it, the mime database first. A tool that is
 * not found is skipped silently, and one that fails is only logged, so callers learn nothing of
 * the outcome.
 */
#include "engine/os/FileAssociationTools.h"

#include "engine/core/Log.h"
#include "engine/os/Process.h"

namespace {
void RunIfPresent(const FString& Tool, const FString& Folder) {
  const FString Path = FPlatformProcess::FindExecutable(Tool);
  if (Path.empty()) return;
  FProcRunOptions Options;
  Options.TimeoutSeconds = 30;
  const FProcResult Result = FPlatformProcess::Run(Path, {Folder}, Options);
  if (!Result.Succeeded()) D2_LOG(LogFileAssociation, Log, "%s %s ended with %d", Tool.c_str(), Folder.c_str(), Result.ExitCode);
}
}  // namespace

namespace FileAssociationTools {
void RefreshDatabases(const FString& MimeDir, const FString& ApplicationsDir) {
  RunIfPresent("update-mime-database", MimeDir);
  RunIfPresent("update-desktop-database", ApplicationsDir);
}
}  // namespace FileAssociationTools
