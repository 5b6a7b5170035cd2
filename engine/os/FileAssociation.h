#pragma once
// Registers an application as the default handler of a file type the XDG way,
// for the current user: a shared-mime-info package, a desktop entry, the
// default in mimeapps.list (other entries kept), then the desktop databases
// are refreshed. Folders come from $XDG_DATA_HOME and $XDG_CONFIG_HOME.
#include <vector>

#include "engine/core/CoreTypes.h"

struct FFileAssociation {
  FString MimeType;          // "application/x-dunivo2"
  FString Comment;           // the type's description
  FString GlobPattern;       // "*.dunivo2"
  FString DesktopEntryName;  // "Dunivo2.Project.desktop"
  FString ApplicationName;   // Name= of the desktop entry
  FString ExecutablePath;    // absolute path, run as: "<path>" %f
  FString IconPath;          // Icon= when not empty
};

namespace FFileAssociations {
FString GetDataHome();    // $XDG_DATA_HOME, else ~/.local/share
FString GetConfigHome();  // $XDG_CONFIG_HOME, else ~/.config

FString MakeMimePackageXml(const FFileAssociation& Association);
FString MakeDesktopEntry(const FFileAssociation& Association);
// The Exec= value: the executable as a quoted argument, then %f, escaped for a desktop entry.
FString MakeExecLine(const FString& ExecutablePath);
// mimeapps.list text with the entry as the type's default in [Default Applications] when no
// handler is set there (a user's choice stays), and added to [Added Associations]; every
// other line is kept as it was.
FString MergeMimeAppsList(const FString& Existing, const FString& MimeType, const FString& DesktopEntryName);

// Writes the three files; true when all were written. The database refresh
// (update-mime-database, update-desktop-database) runs when the tools exist and
// its results are not used.
bool Register(const FFileAssociation& Association);
}  // namespace FFileAssociations
