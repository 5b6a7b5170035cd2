/*
 * Keeps each configuration file in memory as two layers, shipped defaults and user values, and
 * loads both on first use. Reads try the user layer first and fall back to the defaults; writes
 * and removals touch the user layer alone and mark the entry dirty. Changes reach the disk only
 * through Flush. One non-recursive mutex guards the file map and its entries, so the typed getters
 * and setters convert text and leave the locking to GetString and SetString.
 */
#include "engine/io/settings/ConfigCacheIni.h"

#include <algorithm>
#include <cstdlib>

#include "engine/io/file/FileHelper.h"
#include "engine/io/paths/Paths.h"

namespace {
FConfigCacheIni GConfigInstance;

// Removes one outer pair of quotes. The length check keeps a value that is a single quote
// character from matching as both ends.
FString Unquote(const FString& Value) {
  if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"') return Value.substr(1, Value.size() - 2);
  return Value;
}

bool ParseBool(const FString& Text, bool& Out) {
  const FString V = Str::ToLower(Str::Trim(Text));
  if (V == "true" || V == "1" || V == "yes" || V == "on") Out = true;
  else if (V == "false" || V == "0" || V == "no" || V == "off") Out = false;
  else return false;
  return true;
}
}  // namespace

// The pointer is set before any dynamic initialisation, but the object behind it is not. Static
// initialisers in other source files must not use it, as their order is unspecified.
FConfigCacheIni* GConfig = &GConfigInstance;

void FConfigFile::Parse(std::string_view Text) {
  FString Current;
  for (FString Line : Str::Split(Text, '\n')) {
    Line = Str::Trim(Line);
    if (Line.empty() || Line[0] == ';' || Line[0] == '#') continue;
    if (Line.front() == '[' && Line.back() == ']') {
      // A header "[]" gives an empty name, and the entries after it are skipped until the next
      // named section.
      Current = Str::Trim(Line.substr(1, Line.size() - 2));
      continue;
    }
    const size_t Eq = Line.find('=');
    // Only the first '=' separates, so "Url=a=b" stores "a=b" under "Url".
    if (Eq == FString::npos || Current.empty()) continue;
    const FString Key = Str::Trim(Line.substr(0, Eq));
    // Trimming comes before unquoting, so blanks inside the quotes survive. A repeated key
    // overwrites the earlier value, because Set replaces matches.
    if (!Key.empty()) Set(Current, Key, Unquote(Str::Trim(Line.substr(Eq + 1))));
  }
}

FString FConfigFile::ToText() const {
  FString Out;
  // The map sorts its sections by name; SectionOrder restores the order in which they were first
  // seen. Sections emptied by Remove are left out.
  for (const FString& Name : SectionOrder) {
    const auto It = Sections.find(Name);
    if (It == Sections.end() || It->second.empty()) continue;
    if (!Out.empty()) Out += '\n';
    Out += "[" + Name + "]\n";
    for (const auto& [Key, Value] : It->second) Out += Key + "=" + Value + "\n";
  }
  return Out;
}

// The pointer refers into the section's vector, so a later Set or Remove on that section can
// invalidate it. Callers use it while they hold the cache mutex.
const FString* FConfigFile::Find(const FString& Section, const FString& Key) const {
  const auto It = Sections.find(Section);
  if (It == Sections.end()) return nullptr;
  for (const auto& [K, V] : It->second) {
    if (Str::EqualsIgnoreCase(K, Key)) return &V;
  }
  return nullptr;
}

// Replaces a value in place, so the key keeps its position and its first spelling; new keys go to
// the end of the section.
void FConfigFile::Set(const FString& Section, const FString& Key, const FString& Value) {
  auto [It, bInserted] = Sections.try_emplace(Section);
  if (bInserted) SectionOrder.push_back(Section);
  for (auto& [K, V] : It->second) {
    if (Str::EqualsIgnoreCase(K, Key)) {
      V = Value;
      return;
    }
  }
  It->second.emplace_back(Key, Value);
}

bool FConfigFile::Remove(const FString& Section, const FString& Key) {
  const auto It = Sections.find(Section);
  if (It == Sections.end()) return false;
  auto& Entries = It->second;
  const auto Old = Entries.size();
  std::erase_if(Entries, [&](const auto& E) { return Str::EqualsIgnoreCase(E.first, Key); });
  return Entries.size() != Old;
}

FString FConfigCacheIni::ResolveFilename(const FString& Filename) {
  if (Filename.find('/') != FString::npos) return Filename;
  const FString Name = Str::EndsWith(Filename, ".ini", true) ? Filename : Filename + ".ini";
  return FPaths::Combine(FPaths::ProjectConfigDir(), Name);
}

// The caller must hold Mutex. An entry is created even when neither file can be read, so a missing
// file is not looked for again until Flush drops the entry. The reference stays valid until then,
// since the map owns entries through pointers.
FConfigCacheIni::FEntry& FConfigCacheIni::Load(const FString& Filename) {
  const FString Path = ResolveFilename(Filename);
  auto& Slot = Files[Path];
  if (Slot) return *Slot;
  Slot = std::make_unique<FEntry>();
  FString Text;
  if (Filename.find('/') == FString::npos) {
    const FString Defaults = FPaths::Combine(FPaths::ProjectDir(), "Config", "Default" + FPaths::GetCleanFilename(Path));
    if (FFileHelper::LoadFileToString(Text, Defaults)) Slot->Defaults.Parse(Text);
  }
  if (FFileHelper::LoadFileToString(Text, Path)) Slot->User.Parse(Text);
  return *Slot;
}

bool FConfigCacheIni::GetString(const FString& Section, const FString& Key, FString& OutValue, const FString& Filename) {
  std::lock_guard<std::mutex> Lock(Mutex);
  FEntry& Entry = Load(Filename);
  const FString* Found = Entry.User.Find(Section, Key);
  if (!Found) Found = Entry.Defaults.Find(Section, Key);
  if (!Found) return false;
  OutValue = *Found;
  return true;
}

bool FConfigCacheIni::GetBool(const FString& Section, const FString& Key, bool& OutValue, const FString& Filename) {
  FString Text;
  // The mutex is released when GetString returns, before the text is parsed. Unrecognised text
  // returns false and leaves OutValue as it was.
  return GetString(Section, Key, Text, Filename) && ParseBool(Text, OutValue);
}

bool FConfigCacheIni::GetInt(const FString& Section, const FString& Key, int32& OutValue, const FString& Filename) {
  FString Text;
  if (!GetString(Section, Key, Text, Filename)) return false;
  char* End = nullptr;
  const long long V = std::strtoll(Text.c_str(), &End, 10);
  if (End == Text.c_str()) return false;
  OutValue = static_cast<int32>(std::clamp<long long>(V, INT32_MIN, INT32_MAX));
  return true;
}

bool FConfigCacheIni::GetFloat(const FString& Section, const FString& Key, float& OutValue, const FString& Filename) {
  FString Text;
  if (!GetString(Section, Key, Text, Filename)) return false;
  char* End = nullptr;
  const float V = std::strtof(Text.c_str(), &End);
  if (End == Text.c_str()) return false;
  OutValue = V;
  return true;
}

void FConfigCacheIni::SetString(const FString& Section, const FString& Key, const FString& Value, const FString& Filename) {
  // Line breaks would split the entry on the next read.
  FString Clean = Value;
  std::replace_if(Clean.begin(), Clean.end(), [](char C) { return C == '\n' || C == '\r'; }, ' ');
  std::lock_guard<std::mutex> Lock(Mutex);
  FEntry& Entry = Load(Filename);
  // The comparison is with the user layer only, so a value equal to the default is still stored as
  // an explicit override. Setting an unchanged user value does not make the file dirty.
  const FString* Old = Entry.User.Find(Section, Key);
  if (Old && *Old == Clean) return;
  Entry.User.Set(Section, Key, Clean);
  Entry.bDirty = true;
}

void FConfigCacheIni::SetBool(const FString& Section, const FString& Key, bool Value, const FString& Filename) {
  SetString(Section, Key, Value ? "True" : "False", Filename);
}

void FConfigCacheIni::SetInt(const FString& Section, const FString& Key, int32 Value, const FString& Filename) {
  SetString(Section, Key, std::to_string(Value), Filename);
}

void FConfigCacheIni::SetFloat(const FString& Section, const FString& Key, float Value, const FString& Filename) {
  // Nine significant digits are enough to read back the same float: 0.1f is written as
  // 0.100000001.
  SetString(Section, Key, Printf("%.9g", double(Value)), Filename);
}

bool FConfigCacheIni::RemoveKey(const FString& Section, const FString& Key, const FString& Filename) {
  std::lock_guard<std::mutex> Lock(Mutex);
  FEntry& Entry = Load(Filename);
  // Removing a user value uncovers the default again. A key present only in the defaults returns
  // false.
  const bool bRemoved = Entry.User.Remove(Section, Key);
  Entry.bDirty |= bRemoved;
  return bRemoved;
}

bool FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename) {
  std::lock_guard<std::mutex> Lock(Mutex);
  const FString Only = Filename.empty() ? FString() : ResolveFilename(Filename);
  bool bOk = true;
  for (auto It = Files.begin(); It != Files.end();) {
    if (!Only.empty() && It->first != Only) {
      ++It;
      continue;
    }
    if (It->second->bDirty) {
      // A failed write leaves the entry dirty, so a later Flush tries again, and the loop still
      // goes on to the other files.
      if (FFileHelper::SaveStringToFile(It->second->User.ToText(), It->first)) It->second->bDirty = false;
      else bOk = false;
    }
    // An entry that is still dirty stays cached even when removal was asked for; dropping it would
    // lose the unsaved values.
    if (bRemoveFromCache && !It->second->bDirty) It = Files.erase(It);
    else ++It;
  }
  return bOk;
}
