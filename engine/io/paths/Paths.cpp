#include "engine/io/paths/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/StringUtil.h"
#include "engine/io/settings/CommandLine.h"

namespace fs = std::filesystem;

namespace {
FString Env(const char* Name) {
  const char* Value = std::getenv(Name);
  // An unset variable and an empty one look the same to callers, and both lead to the fallback.
  return Value ? FString(Value) : FString();
}

FString AsDir(std::string_view Path) {
  FString Dir = FPaths::NormalizeDirectoryName(Path);
  // An empty path becomes "/", and the root is not given a second slash.
  if (Dir.empty() || Dir.back() != '/') Dir += '/';
  return Dir;
}

FString HomeDir() {
  const FString Home = Env("HOME");
  return Home.empty() ? FString("/tmp") : Home;
}

// The saved directory from the command line or the environment; empty when neither.
FString SavedDirOverride() {
  FString Value;
  if (FParse::Value(FCommandLine::GetArgs(), "saveddir=", Value) && !Value.empty()) return Value;
  return Env("DUNIVO2_SAVED_DIR");
}

bool IsInvalidFileNameChar(char C) {
  // The unsigned cast lets bytes from 0x80 up pass, so UTF-8 names are accepted.
  return static_cast<unsigned char>(C) < 0x20 || C == 0x7F || std::string_view("/\\:*?\"<>|").find(C) != std::string_view::npos;
}
}  // namespace

namespace FPaths {
FString ProjectSavedDir() {
  const FString Override = SavedDirOverride();
  if (!Override.empty()) return AsDir(ConvertRelativePathToFull(Override));
  FString Data = Env("XDG_DATA_HOME");
  // A relative value is ignored as if unset; otherwise the location would depend on the working
  // directory.
  if (Data.empty() || IsRelative(Data)) Data = Combine(HomeDir(), ".local/share");
  return AsDir(Combine(Data, "Dunivo2/Saved"));
}

FString ProjectConfigDir() {
  if (!SavedDirOverride().empty()) return AsDir(Combine(ProjectSavedDir(), "Config"));
  FString Config = Env("XDG_CONFIG_HOME");
  if (Config.empty() || IsRelative(Config)) Config = Combine(HomeDir(), ".config");
  return AsDir(Combine(Config, "Dunivo2"));
}

FString ProjectContentDir() {
  const FString FromEnv = Env("DUNIVO2_CONTENT_DIR");
  if (!FromEnv.empty()) return AsDir(ConvertRelativePathToFull(FromEnv));
  // With the program in /opt/game/bin/ this gives /opt/game/content. It is used only if that
  // folder exists, while the environment override above is taken unchecked.
  const FString NextToExe = ConvertRelativePathToFull(Combine(BaseDir(), "../content"));
  if (DirectoryExists(NextToExe)) return AsDir(NextToExe);
  return AsDir(Combine(D2_SOURCE_DIR, "content"));
}

// The trailing slash must go first, or GetPath would cut just the slash: /opt/game/content/
// becomes /opt/game/content, then /opt/game/.
FString ProjectDir() { return AsDir(GetPath(NormalizeDirectoryName(ProjectContentDir()))); }

FString BaseDir() {
  std::error_code Ec;
  // The link names the running program on Linux wherever it was started from. If it cannot be
  // read, the working directory is used.
  const fs::path Exe = fs::read_symlink("/proc/self/exe", Ec);
  if (Ec) return AsDir(ConvertRelativePathToFull("."));
  return AsDir(Exe.parent_path().string());
}

FString Combine(std::initializer_list<std::string_view> Parts) {
  FString Result;
  for (std::string_view Part : Parts) {
    if (Part.empty()) continue;
    if (!Result.empty() && Result.back() != '/' && Part.front() != '/') Result += '/';
    // Together with the line above this leaves a single slash at the joint. A leading slash on a
    // later part does not restart the path: "/a" and "/b" give "/a/b".
    if (!Result.empty() && Result.back() == '/' && Part.front() == '/') Part.remove_prefix(1);
    Result += Part;
  }
  return NormalizeFilename(Result);
}

FString NormalizeFilename(std::string_view Path) {
  FString Result;
  Result.reserve(Path.size());
  for (char C : Path) {
    if (C == '\\') C = '/';
    // Compares with the output, where backslashes are already converted, so mixed runs of both
    // separators collapse too.
    if (C == '/' && !Result.empty() && Result.back() == '/') continue;
    Result += C;
  }
  return Result;
}

FString NormalizeDirectoryName(std::string_view Path) {
  FString Result = NormalizeFilename(Path);
  while (Result.size() > 1 && Result.back() == '/') Result.pop_back();
  return Result;
}

bool IsRelative(std::string_view Path) { return Path.empty() || (Path[0] != '/' && Path[0] != '\\'); }

FString ConvertRelativePathToFull(std::string_view Path) {
  FString Full = NormalizeFilename(Path);
  if (IsRelative(Full)) {
    std::error_code Ec;
    Full = Combine(fs::current_path(Ec).string(), Full);
  }
  std::vector<std::string> Kept;
  for (std::string& Segment : Str::Split(Full, '/')) {
    if (Segment == ".") continue;
    if (Segment == "..") {
      // At the root there is nothing to remove and ".." is dropped: "/a/../../b" gives "/b". This
      // works on the text alone, so symbolic links are not followed.
      if (!Kept.empty()) Kept.pop_back();
      continue;
    }
    Kept.push_back(std::move(Segment));
  }
  // A trailing slash in the input is kept, except when no segment is left, where the root's own
  // slash is enough.
  const bool bTrailing = !Full.empty() && Full.back() == '/' && !Kept.empty();
  return "/" + Str::Join(Kept, "/") + (bTrailing ? "/" : "");
}

FString GetCleanFilename(std::string_view Path) {
  const size_t Slash = Path.find_last_of("/\\");
  return FString(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1));
}

FString GetBaseFilename(std::string_view Path, bool bRemovePath) {
  FString Clean = GetCleanFilename(Path);
  const size_t Dot = Clean.rfind('.');
  // The last dot counts even at the start of a name: ".profile" has an empty base and the
  // extension "profile".
  if (Dot != FString::npos) Clean.resize(Dot);
  if (bRemovePath) return Clean;
  const FString Dir = GetPath(Path);
  return Dir.empty() ? Clean : Dir + "/" + Clean;
}

FString GetExtension(std::string_view Path, bool bIncludeDot) {
  const FString Clean = GetCleanFilename(Path);
  const size_t Dot = Clean.rfind('.');
  if (Dot == FString::npos) return FString();
  return Clean.substr(bIncludeDot ? Dot : Dot + 1);
}

FString GetPath(std::string_view Path) {
  const size_t Slash = Path.find_last_of("/\\");
  if (Slash == std::string_view::npos) return FString();
  // For a file directly under the root the slash itself is the path: "/a" gives "/", not an empty
  // string.
  return FString(Slash == 0 ? Path.substr(0, 1) : Path.substr(0, Slash));
}

FString MakeValidFileName(std::string_view Name, char Replacement) {
  FString Result;
  Result.reserve(Name.size());
  for (const char C : Name) {
    if (!IsInvalidFileNameChar(C)) {
      // A Replacement that is itself forbidden is ignored and the character is removed. With '_',
      // "a:b" becomes "a_b". The result can still be empty or "..", so IsValidFileName remains a
      // separate test.
      Result += C;
    } else if (Replacement != 0 && !IsInvalidFileNameChar(Replacement)) {
      Result += Replacement;
    }
  }
  return Result;
}

bool IsValidFileName(std::string_view Name) {
  // The limit is in bytes, not characters. "." and ".." are refused because they name directories.
  if (Name.empty() || Name.size() > 255 || Name == "." || Name == "..") return false;
  for (const char C : Name) {
    if (IsInvalidFileNameChar(C)) return false;
  }
  return true;
}

bool FileExists(const FString& Path) {
  std::error_code Ec;
  // The error_code form reports failures without throwing, so a path that cannot be examined
  // counts as missing.
  return !Path.empty() && fs::is_regular_file(Path, Ec);
}

bool DirectoryExists(const FString& Path) {
  std::error_code Ec;
  return !Path.empty() && fs::is_directory(Path, Ec);
}
}  // namespace FPaths
