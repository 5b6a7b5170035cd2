#pragma once
// Well-known directories and path text helpers. Paths use '/'; directory
// getters end with '/'.
#include <initializer_list>

#include "engine/core/CoreTypes.h"

namespace FPaths {
// -saveddir=PATH on the command line, else $DUNIVO2_SAVED_DIR, else
// $XDG_DATA_HOME/Dunivo2/Saved (default ~/.local/share).
FString ProjectSavedDir();
// $XDG_CONFIG_HOME/Dunivo2 (default ~/.config); <saved>/Config when the saved
// directory was overridden, so test runs never touch the user's settings.
FString ProjectConfigDir();
// $DUNIVO2_CONTENT_DIR, else <exe dir>/../content, else the source tree's content.
FString ProjectContentDir();
// The folder that holds the content root.
FString ProjectDir();
// The folder of the running executable.
FString BaseDir();

FString Combine(std::initializer_list<std::string_view> Parts);
template <class... T>
FString Combine(const T&... Parts) {
  return Combine({std::string_view(Parts)...});
}
// Backslashes become '/', repeated separators collapse.
FString NormalizeFilename(std::string_view Path);
// As NormalizeFilename, without a trailing '/' (except for the root).
FString NormalizeDirectoryName(std::string_view Path);
// Absolute (relative paths start at the working directory), "." and ".." resolved.
FString ConvertRelativePathToFull(std::string_view Path);
bool IsRelative(std::string_view Path);

// "a/b/c.tar.gz": clean "c.tar.gz", base "c.tar", extension "gz", path "a/b".
FString GetCleanFilename(std::string_view Path);
FString GetBaseFilename(std::string_view Path, bool bRemovePath = true);
FString GetExtension(std::string_view Path, bool bIncludeDot = false);
FString GetPath(std::string_view Path);

// Removes characters no file name may hold (/ \ : * ? " < > | and controls),
// or replaces them when Replacement is not 0.
FString MakeValidFileName(std::string_view Name, char Replacement = 0);
bool IsValidFileName(std::string_view Name);

bool FileExists(const FString& Path);
bool DirectoryExists(const FString& Path);
}  // namespace FPaths

// The blueprint-library spelling of the same directories.
struct UBlueprintPathsLibrary {
  static FString ProjectSavedDir() { return FPaths::ProjectSavedDir(); }
  static FString ProjectDir() { return FPaths::ProjectDir(); }
  static FString ProjectContentDir() { return FPaths::ProjectContentDir(); }
};
