#pragma once
// INI-style configuration files, cached in memory:
//   [Section]
//   Key=Value
// Sections and keys match ignoring case. A file named without a folder
// ("GameUserSettings") is <config dir>/<name>.ini, read over the shipped
// defaults <project dir>/Config/Default<name>.ini; Flush writes only the
// user layer, atomically.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/StringUtil.h"

class FConfigFile {
 public:
  using FSection = std::vector<std::pair<FString, FString>>;

  void Parse(std::string_view Text);
  FString ToText() const;
  const FString* Find(const FString& Section, const FString& Key) const;
  void Set(const FString& Section, const FString& Key, const FString& Value);
  bool Remove(const FString& Section, const FString& Key);

 private:
  std::map<FString, FSection, FCaseInsensitiveLess> Sections;
  std::vector<FString> SectionOrder;
};

class FConfigCacheIni {
 public:
  bool GetString(const FString& Section, const FString& Key, FString& OutValue, const FString& Filename);
  bool GetBool(const FString& Section, const FString& Key, bool& OutValue, const FString& Filename);
  bool GetInt(const FString& Section, const FString& Key, int32& OutValue, const FString& Filename);
  bool GetFloat(const FString& Section, const FString& Key, float& OutValue, const FString& Filename);

  void SetString(const FString& Section, const FString& Key, const FString& Value, const FString& Filename);
  void SetBool(const FString& Section, const FString& Key, bool Value, const FString& Filename);
  void SetInt(const FString& Section, const FString& Key, int32 Value, const FString& Filename);
  void SetFloat(const FString& Section, const FString& Key, float Value, const FString& Filename);
  bool RemoveKey(const FString& Section, const FString& Key, const FString& Filename);

  // Writes changed files (all when Filename is empty); bRemoveFromCache forgets
  // them so the next read goes to disk. False when a write failed.
  bool Flush(bool bRemoveFromCache = false, const FString& Filename = FString());

  // The file a configuration name stands for.
  static FString ResolveFilename(const FString& Filename);

 private:
  struct FEntry {
    FConfigFile Defaults;
    FConfigFile User;
    bool bDirty = false;
  };
  FEntry& Load(const FString& Filename);

  std::mutex Mutex;
  std::map<FString, std::unique_ptr<FEntry>> Files;
};

extern FConfigCacheIni* GConfig;
// Configuration names: the user settings and the game configuration.
inline const FString GGameUserSettingsIni = "GameUserSettings";
inline const FString GGameIni = "Game";
