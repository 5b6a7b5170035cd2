#include "engine/os/FileAssociation.h"

#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/file/AtomicFile.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileAssociationTools.h"

namespace {
// Only an absolute path in the variable counts. An unset, empty or relative one gives Fallback
// under $HOME, or under /tmp when HOME is unset too.
FString HomeFolder(const char* Variable, const char* Fallback) {
  if (const char* Value = std::getenv(Variable); Value && Value[0] == '/') return FPaths::NormalizeDirectoryName(Value);
  const char* Home = std::getenv("HOME");
  return FPaths::Combine(Home ? Home : "/tmp", Fallback);
}

FString EscapeXml(const FString& Text) {
  FString Out;
  for (char C : Text) {
    switch (C) {
      case '&': Out += "&amp;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '"': Out += "&quot;"; break;
      default: Out += C;
    }
  }
  return Out;
}

// The string escapes of a desktop entry value.
FString EscapeDesktopString(const FString& Text) {
  FString Out;
  for (char C : Text) {
    switch (C) {
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default: Out += C;
    }
  }
  return Out;
}

FString Trim(const FString& Text) {
  const size_t First = Text.find_first_not_of(" \t");
  if (First == FString::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t\r") - First + 1);
}

std::vector<FString> SplitLines(const FString& Text) {
  std::vector<FString> Lines;
  std::istringstream Stream(Text);
  for (FString Line; std::getline(Stream, Line);) Lines.push_back(Line);
  return Lines;
}

bool IsSectionHeader(const FString& Line) {
  const FString T = Trim(Line);
  return T.size() >= 2 && T.front() == '[' && T.back() == ']';
}

// Sets Key in Section: Update turns an existing value into the new one; a missing
// key (or section) is added.
void SetKeyInSection(std::vector<FString>& Lines, const FString& Section, const FString& Key,
                     const std::function<FString(const FString*)>& Update) {
  const FString Header = "[" + Section + "]";
  size_t SectionStart = Lines.size();
  for (size_t I = 0; I < Lines.size(); ++I) {
    if (Trim(Lines[I]) == Header) {
      SectionStart = I;
      break;
    }
  }
  // A missing section goes at the end, after a blank line unless the text is empty or already ends
  // with one.
  if (SectionStart == Lines.size()) {
    if (!Lines.empty() && !Trim(Lines.back()).empty()) Lines.push_back("");
    Lines.push_back(Header);
    Lines.push_back(Key + "=" + Update(nullptr));
    return;
  }
  // InsertAt follows the section's last non-blank line, so a new key lands before the blank lines
  // that precede the next header. With the header at 0, a key at 1, a blank at 2 and the next
  // header at 3, the new key goes in at 2.
  size_t InsertAt = SectionStart + 1;
  for (size_t I = SectionStart + 1; I < Lines.size() && !IsSectionHeader(Lines[I]); ++I) {
    const size_t Eq = Lines[I].find('=');
    if (Eq != FString::npos && Trim(Lines[I].substr(0, Eq)) == Key) {
      const FString Old = Trim(Lines[I].substr(Eq + 1));
      Lines[I] = Key + "=" + Update(&Old);
      return;
    }
    if (!Trim(Lines[I]).empty()) InsertAt = I + 1;
  }
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(InsertAt), Key + "=" + Update(nullptr));
}

bool WriteText(const FString& Path, const FString& Text) {
  if (WriteFileAtomically(Path, Text.data(), Text.size())) return true;
  D2_LOG(LogFileAssociation, Warning, "Could not write %s", Path.c_str());
  return false;
}
}  // namespace

namespace FFileAssociations {
FString GetDataHome() { return HomeFolder("XDG_DATA_HOME", ".local/share"); }
FString GetConfigHome() { return HomeFolder("XDG_CONFIG_HOME", ".config"); }

FString MakeMimePackageXml(const FFileAssociation& A) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + EscapeXml(A.MimeType) + "\">\n"
         "    <comment>" + EscapeXml(A.Comment) + "</comment>\n"
         "    <glob pattern=\"" + EscapeXml(A.GlobPattern) + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

// Escapes in two layers: first for the quoted argument, where % is doubled so that it is not read
// as a field code, then for the desktop entry string. The path /opt/a$b becomes "/opt/a\$b" %f and
// ends as "/opt/a\\$b" %f.
FString MakeExecLine(const FString& ExecutablePath) {
  FString Quoted = "\"";
  for (char C : ExecutablePath) {
    if (C == '"' || C == '`' || C == '$' || C == '\\') Quoted += '\\';
    if (C == '%') Quoted += '%';
    Quoted += C;
  }
  Quoted += "\" %f";
  return EscapeDesktopString(Quoted);
}

FString MakeDesktopEntry(const FFileAssociation& A) {
  FString Text = "[Desktop Entry]\nType=Application\n";
  Text += "Name=" + EscapeDesktopString(A.ApplicationName) + "\n";
  Text += "Comment=" + EscapeDesktopString(A.Comment) + "\n";
  Text += "Exec=" + MakeExecLine(A.ExecutablePath) + "\n";
  if (!A.IconPath.empty()) Text += "Icon=" + EscapeDesktopString(A.IconPath) + "\n";
  Text += "MimeType=" + A.MimeType + ";\nTerminal=false\nNoDisplay=true\n";
  return Text;
}

FString MergeMimeAppsList(const FString& Existing, const FString& MimeType, const FString& DesktopEntryName) {
  std::vector<FString> Lines = SplitLines(Existing);
  // A handler the user chose stays the default; ours is set only where none is.
  SetKeyInSection(Lines, "Default Applications", MimeType, [&](const FString* Old) {
    const bool bHasHandler = Old && Old->find_first_not_of("; \t") != FString::npos;
    return bHasHandler ? *Old : DesktopEntryName + ";";
  });
  SetKeyInSection(Lines, "Added Associations", MimeType, [&](const FString* Old) {
    FString List = DesktopEntryName + ";";
    if (!Old) return List;
    std::istringstream Stream(*Old);
    for (FString Item; std::getline(Stream, Item, ';');) {
      if (!Trim(Item).empty() && Trim(Item) != DesktopEntryName) List += Trim(Item) + ";";
    }
    return List;
  });
  FString Out;
  for (const FString& Line : Lines) Out += Line + "\n";
  return Out;
}

bool Register(const FFileAssociation& A) {
  const FString DataHome = GetDataHome();
  const FString MimeDir = FPaths::Combine(DataHome, "mime");
  const FString AppsDir = FPaths::Combine(DataHome, "applications");
  FString PackageName = A.DesktopEntryName;
  // 8 is the length of ".desktop"; the package file shares the entry's base name.
  if (Str::EndsWith(PackageName, ".desktop", true)) PackageName.resize(PackageName.size() - 8);

  bool bAll = WriteText(FPaths::Combine(MimeDir, "packages", PackageName + ".xml"), MakeMimePackageXml(A));
  // The write stands left of && so that it still runs when the one before it failed.
  bAll = WriteText(FPaths::Combine(AppsDir, A.DesktopEntryName), MakeDesktopEntry(A)) && bAll;

  const FString MimeApps = FPaths::Combine(GetConfigHome(), "mimeapps.list");
  FString Existing;
  // A missing file merges as empty text. One that exists but cannot be read must not be merged
  // that way, because the write would replace the user's other associations.
  if (FPaths::FileExists(MimeApps) && !FFileHelper::LoadFileToString(Existing, MimeApps)) {
    D2_LOG(LogFileAssociation, Warning, "Could not read %s; left as it is", MimeApps.c_str());
    bAll = false;
  } else {
    bAll = WriteText(MimeApps, MergeMimeAppsList(Existing, A.MimeType, A.DesktopEntryName)) && bAll;
  }

  // Comes after the writes, since the tools read the folders just changed.
  FileAssociationTools::RefreshDatabases(MimeDir, AppsDir);
  return bAll;
}
}  // namespace FFileAssociations
