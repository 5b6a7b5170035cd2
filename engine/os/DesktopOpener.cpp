#include "engine/os/DesktopOpener.h"

#include "engine/core/Log.h"
#include "engine/core/time/Async.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/Process.h"

namespace {
constexpr const char* OpenerName = "xdg-open";
constexpr const char* BusToolName = "gdbus";
constexpr const char* FileManagerTimeoutSeconds = "10";

bool IsUnreserved(unsigned char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '.' ||
         C == '_' || C == '~' || C == '/';
}
}  // namespace

namespace FDesktopOpener {
FString FileUri(const FString& AbsolutePath) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  FString Uri = "file://";
  for (const unsigned char C : AbsolutePath) {
    if (IsUnreserved(C)) {
      Uri += static_cast<char>(C);
    } else {
      Uri += '%';
      Uri += Hex[C >> 4];
      Uri += Hex[C & 15];
    }
  }
  return Uri;
}

std::vector<FString> ShowItemsArguments(const FString& AbsoluteFilePath) {
  // The URI holds no quote or backslash, so it is a plain GVariant string literal.
  return {"call", "--session", "--timeout", FileManagerTimeoutSeconds, "--dest", "org.freedesktop.FileManager1",
          "--object-path", "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
          "['" + FileUri(AbsoluteFilePath) + "']", "''"};
}

bool Open(const FString& PathOrAddress) {
  const FString Opener = FPlatformProcess::FindExecutable(OpenerName);
  if (Opener.empty()) {
    D2_LOG(LogDesktop, Warning, "No %s to open %s", OpenerName, PathOrAddress.c_str());
    return false;
  }
  if (FPlatformProcess::LaunchDetached(Opener, {PathOrAddress})) return true;
  D2_LOG(LogDesktop, Warning, "%s did not start for %s", Opener.c_str(), PathOrAddress.c_str());
  return false;
}

void ShowFileInFolder(const FString& AbsoluteFilePath) {
  const FString Folder = FPaths::GetPath(AbsoluteFilePath);
  const FString BusTool = FPlatformProcess::FindExecutable(BusToolName);
  if (BusTool.empty()) {
    Open(Folder);
    return;
  }
  AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [BusTool, AbsoluteFilePath, Folder]() {
    const FProcResult Result = FPlatformProcess::Run(BusTool, ShowItemsArguments(AbsoluteFilePath));
    if (Result.Succeeded()) return;
    D2_LOG(LogDesktop, Log, "No file manager showed %s (%s); opening its folder", AbsoluteFilePath.c_str(),
           Result.StdErr.c_str());
    Open(Folder);
  });
}
}  // namespace FDesktopOpener
