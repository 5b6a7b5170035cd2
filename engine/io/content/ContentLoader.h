#pragma once
// Loads packaged content by object path ("/Game/A/B.B" -> content/Game/A/B.<ext>),
// cached by path so that one path is one object. A missing asset is null,
// logged unless the load is quiet.
#include <functional>
#include <string>

#include "engine/core/object/Object.h"


class FContentLoader {
 public:
  // Builds the object for a file; Package is the asset's package, Name its object name.
  using FFileLoader = std::function<UObject*(const FString& FilePath, UObject* Package, const FString& Name)>;

  static FContentLoader& Get();

  // The folder holding Game/ and Engine/: DUNIVO2_CONTENT_DIR, else <exe>/../content, else the source tree's.
  FString GetContentDir() const;
  void SetContentDir(const FString& Dir);

  // Loaders by file extension (".png", ".ttf", ...). JSON assets use RegisterJsonClassLoader.
  void RegisterFileLoader(const FString& Extension, FFileLoader Loader);

  // "/Game/A/B.B" or "/Game/A/B" -> the file on disk, or empty when none exists.
  FString ResolveFile(const FString& ObjectPath) const;

  UObject* Load(const UClass* Class, const FString& ObjectPath, bool bQuiet = false);
  // Drops every cached asset; later loads read the files again (tests).
  void ClearCache();

 private:
  FContentLoader() = default;
  FString ContentDir;
};

// Valid package name under a mounted root (/Game/ or /Engine/): letters, digits, '_', '-', '/'
// and at most one '.'; no "..", "//", backslash, '?', '#', spaces or options.
bool IsValidContentPath(const FString& Path);
// "/Game/A/B.B" -> "/Game/A/B"; "/Game/A/B" stays.
FString ContentPackageName(const FString& ObjectPath);
// "/Game/A/B.B" -> "B"; "/Game/A/B" -> "B".
FString ContentAssetName(const FString& ObjectPath);

UObject* StaticLoadObject(const UClass* Class, UObject* Outer, const FString& ObjectPath, bool bQuiet = false);

template <class T>
T* LoadObject(UObject* Outer, const FString& ObjectPath, bool bQuiet = false) {
  return Cast<T>(StaticLoadObject(T::StaticClass(), Outer, ObjectPath, bQuiet));
}

// Class lookup for a "/Script/Module.ClassName" path or a bare class name.
UClass* StaticLoadClass(const UClass* BaseClass, const FString& ClassPath, bool bQuiet = false);
