#pragma once
// The level catalogue: the room levels the start menu offers, with their
// titles, groups and card images, and the library that sorts and groups them.
#include <vector>

#include "engine/io/content/DataAsset.h"
#include "engine/io/content/SoftObjectPath.h"
#include "engine/render/Texture.h"

class UWorld;

struct FDunivo2LevelCatalogEntry {
  FSoftObjectPath LevelPath;  // the room level's package
  FText DisplayName;
  FText Category;  // empty: listed under "Khac"
  int32 CategoryOrder = 0;
  TSoftObjectPtr<UTexture2D> PreviewTextureOverride;  // optional card image
};

struct FDunivo2LevelCatalogGroup {
  FText CategoryLabel;
  std::vector<FDunivo2LevelCatalogEntry> Entries;
};

// Read from JSON: {"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [{"LevelPath": "/Game/...",
// "DisplayName": "...", "Category": "...", "CategoryOrder": 1, "PreviewTextureOverride": ""}]}.
// A member of the wrong type makes the whole asset unreadable; an entry whose level path
// is not a valid content path is left out with a warning.
class UDunivo2LevelCatalogDataAsset : public UPrimaryDataAsset {
  D2_CLASS(UDunivo2LevelCatalogDataAsset, UPrimaryDataAsset)
 public:
  std::vector<FDunivo2LevelCatalogEntry> Levels;
};

class UDunivo2LevelCatalogLibrary {
 public:
  static const char* const DefaultCatalogPath;  // "/Game/LevelMap/DA_LevelCatalog.DA_LevelCatalog"
  static const char* const OtherCategoryLabel;  // "Khac"

  // Null when the asset is missing, unreadable or of another class.
  static UDunivo2LevelCatalogDataAsset* LoadDefaultLevelCatalog();
  // By category order, then category, then title (display-text collation); a stable sort.
  static std::vector<FDunivo2LevelCatalogEntry> GetSortedCatalogEntries(const UDunivo2LevelCatalogDataAsset* Catalog);
  // The sorted entries in groups of one category (compared ignoring case), in order of first appearance.
  static std::vector<FDunivo2LevelCatalogGroup> GroupCatalogEntries(const UDunivo2LevelCatalogDataAsset* Catalog);
  // "/Game/LevelMap/LV_A.LV_A", "/Game/LevelMap/LV_A" and "LV_A.umap" all give "LV_A".
  static FString GetLevelStemFromPackagePath(const FString& LevelPackagePath);
  // The start-menu level "LV_Menu", also behind the editor's "UEDPIE_0_" prefix.
  static bool IsMenuLevel(const UWorld* World);
  static bool IsMenuLevel(const FString& MapName);
  // The entry's own card image, else "/Game/LevelMap/Previews/<stem>_Preview"; null when neither loads.
  static UTexture2D* ResolvePreviewTexture(const FDunivo2LevelCatalogEntry& Entry);
};
