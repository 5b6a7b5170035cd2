/*
 * Content references are held as plain path strings, so keeping one neither loads the object nor
 * keeps it alive. The typed wrapper adds a cast to the untyped path.
 */
#pragma once
// A reference to content by path, loaded on demand.
#include "engine/io/content/ContentLoader.h"

struct FSoftObjectPath {
  FString AssetPath;  // "/Game/A/B.B"

  FSoftObjectPath() = default;
  FSoftObjectPath(FString Path) : AssetPath(std::move(Path)) {}
  explicit FSoftObjectPath(const UObject* Object) : AssetPath(Object ? Object->GetPathName() : FString()) {}

  bool IsNull() const { return AssetPath.empty(); }
  // Tests only that a path is present; a malformed one passes here and gives null when resolved or
  // loaded.
  bool IsValid() const { return !AssetPath.empty(); }
  const FString& ToString() const { return AssetPath; }
  FString GetAssetName() const { return ContentAssetName(AssetPath); }
  FString GetLongPackageName() const { return ContentPackageName(AssetPath); }
  UObject* ResolveObject() const;  // loaded already, or null
  UObject* TryLoad(bool bQuiet = false) const;
  void Reset() { AssetPath.clear(); }

  // Case is ignored but spelling is not: "/Game/A/B" and "/Game/A/B.B" differ here, although they
  // load the same asset.
  friend bool operator==(const FSoftObjectPath& A, const FSoftObjectPath& B) { return Str::EqualsIgnoreCase(A.AssetPath, B.AssetPath); }
};

template <class T>
struct TSoftObjectPtr {
  FSoftObjectPath Path;

  TSoftObjectPtr() = default;
  TSoftObjectPtr(FSoftObjectPath P) : Path(std::move(P)) {}
  TSoftObjectPtr(const T* Object) : Path(Object) {}

  bool IsNull() const { return Path.IsNull(); }
  // Searches again on each call; null means either not loaded or not a T.
  T* Get() const { return Cast<T>(Path.ResolveObject()); }
  T* LoadSynchronous() const { return Cast<T>(Path.TryLoad()); }
  const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
  FString ToString() const { return Path.ToString(); }
  FString GetAssetName() const { return Path.GetAssetName(); }
  FString GetLongPackageName() const { return Path.GetLongPackageName(); }
};
