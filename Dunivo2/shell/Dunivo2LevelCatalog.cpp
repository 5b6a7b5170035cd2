/*
 * Reads the level catalogue from a JSON asset and prepares it for display. A reader registered at
 * start-up turns the JSON into the catalogue's Levels; the library functions then sort and group
 * copies of those entries, so the asset keeps its own order. Other helpers recognise the menu
 * level and find a preview image for an entry, falling back to a path built from the level's name.
 */
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/TextCollation.h"
#include "engine/io/content/JsonAsset.h"
#include "engine/world/World.h"

const char* const UDunivo2LevelCatalogLibrary::DefaultCatalogPath = "/Game/LevelMap/DA_LevelCatalog.DA_LevelCatalog";
const char* const UDunivo2LevelCatalogLibrary::OtherCategoryLabel = "Khac";

namespace {
// A linear search, because the library's own lookup is case-sensitive. The result points into
// Object and is valid only as long as Object is.
const nlohmann::json* FindMember(const nlohmann::json& Object, const char* Name) {
  for (auto It = Object.begin(); It != Object.end(); ++It) {
    if (Str::EqualsIgnoreCase(It.key(), Name)) return &It.value();
  }
  return nullptr;
}

// A missing or null member keeps Out; a member of another type is an error.
bool ReadString(const nlohmann::json& Object, const char* Name, FString& Out, FString& OutError) {
  const nlohmann::json* V = FindMember(Object, Name);
  if (!V || V->is_null()) return true;
  if (!V->is_string()) {
    OutError = Printf("%s is not a string", Name);
    return false;
  }
  Out = V->get<std::string>();
  return true;
}

bool ReadInt32(const nlohmann::json& Object, const char* Name, int32& Out, FString& OutError) {
  const nlohmann::json* V = FindMember(Object, Name);
  if (!V || V->is_null()) return true;
  // A value that is not a number becomes 0.5, which fails the whole-number test below and so
  // shares its error. A double holds every 32-bit integer exactly: 3.0 passes, while 3.5 and
  // 2147483648 are refused.
  const double D = V->is_number() ? V->get<double>() : 0.5;
  if (D != std::floor(D) || D < std::numeric_limits<int32>::min() || D > std::numeric_limits<int32>::max()) {
    OutError = Printf("%s is not a 32-bit integer", Name);
    return false;
  }
  Out = static_cast<int32>(D);
  return true;
}

// Has three outcomes: false makes the whole catalogue fail, true with bOutKeep false leaves out
// just this entry, and true with bOutKeep true keeps it.
bool ReadEntry(const nlohmann::json& Json, size_t Index, FDunivo2LevelCatalogEntry& Out, bool& bOutKeep,
               FString& OutError) {
  bOutKeep = false;
  if (!Json.is_object()) {
    OutError = Printf("Levels[%zu] is not an object", Index);
    return false;
  }
  FString LevelPath, Preview;
  // Reading stops at the first bad member, so OutError describes that one; the entry's index is
  // then put in front.
  if (!ReadString(Json, "LevelPath", LevelPath, OutError) || !ReadString(Json, "DisplayName", Out.DisplayName, OutError) ||
      !ReadString(Json, "Category", Out.Category, OutError) ||
      !ReadInt32(Json, "CategoryOrder", Out.CategoryOrder, OutError) ||
      !ReadString(Json, "PreviewTextureOverride", Preview, OutError)) {
    OutError = Printf("Levels[%zu]: %s", Index, OutError.c_str());
    return false;
  }
  LevelPath = Str::Trim(LevelPath);
  if (!IsValidContentPath(LevelPath)) {
    D2_LOG(LogDunivo2, Warning, "level catalogue: Levels[%zu] has no valid level path ('%s'); left out", Index,
           LevelPath.c_str());
    return true;
  }
  Out.LevelPath = FSoftObjectPath(LevelPath);
  Preview = Str::Trim(Preview);
  if (!Preview.empty()) {
    // A bad image path costs only the override; the entry stays and ResolvePreviewTexture uses the
    // level's name instead.
    if (IsValidContentPath(Preview)) {
      Out.PreviewTextureOverride = TSoftObjectPtr<UTexture2D>(FSoftObjectPath(Preview));
    } else {
      D2_LOG(LogDunivo2, Warning, "level catalogue: Levels[%zu] has an invalid card image path '%s'", Index,
             Preview.c_str());
    }
  }
  bOutKeep = true;
  return true;
}

bool ReadCatalogAsset(UObject* Asset, const nlohmann::json& Json, FString& OutError) {
  auto* Catalog = Cast<UDunivo2LevelCatalogDataAsset>(Asset);
  if (!Catalog) {
    OutError = "not a level catalogue";
    return false;
  }
  const nlohmann::json* Levels = FindMember(Json, "Levels");
  // No list is not an error and leaves the catalogue's levels as they are.
  if (!Levels || Levels->is_null()) return true;
  if (!Levels->is_array()) {
    OutError = "Levels is not an array";
    return false;
  }
  // Collected apart and moved in at the end, so an error halfway leaves Catalog->Levels unchanged.
  std::vector<FDunivo2LevelCatalogEntry> Entries;
  for (size_t I = 0; I < Levels->size(); ++I) {
    FDunivo2LevelCatalogEntry Entry;
    bool bKeep = false;
    if (!ReadEntry((*Levels)[I], I, Entry, bKeep, OutError)) return false;
    if (bKeep) Entries.push_back(std::move(Entry));
  }
  Catalog->Levels = std::move(Entries);
  return true;
}

const bool GCatalogReaderRegistered =
    (RegisterJsonAssetReader(UDunivo2LevelCatalogDataAsset::StaticClass(), &ReadCatalogAsset), true);
}  // namespace

UDunivo2LevelCatalogDataAsset* UDunivo2LevelCatalogLibrary::LoadDefaultLevelCatalog() {
  return LoadObject<UDunivo2LevelCatalogDataAsset>(nullptr, DefaultCatalogPath);
}

std::vector<FDunivo2LevelCatalogEntry> UDunivo2LevelCatalogLibrary::GetSortedCatalogEntries(
    const UDunivo2LevelCatalogDataAsset* Catalog) {
  if (!IsValid(Catalog)) return {};
  std::vector<FDunivo2LevelCatalogEntry> Sorted = Catalog->Levels;
  // The stable sort keeps entries that tie on order, category and name in the order of the asset.
  std::stable_sort(Sorted.begin(), Sorted.end(), [](const FDunivo2LevelCatalogEntry& A, const FDunivo2LevelCatalogEntry& B) {
    if (A.CategoryOrder != B.CategoryOrder) return A.CategoryOrder < B.CategoryOrder;
    if (const int C = TextCollation::Compare(A.Category, B.Category)) return C < 0;
    return TextCollation::Compare(A.DisplayName, B.DisplayName) < 0;
  });
  return Sorted;
}

std::vector<FDunivo2LevelCatalogGroup> UDunivo2LevelCatalogLibrary::GroupCatalogEntries(
    const UDunivo2LevelCatalogDataAsset* Catalog) {
  std::vector<FDunivo2LevelCatalogGroup> Groups;
  // The sorted list is a private copy, so its entries can be moved out.
  for (FDunivo2LevelCatalogEntry& Entry : GetSortedCatalogEntries(Catalog)) {
    // An empty category goes under "Khac", and so does a category spelled "khac", because labels
    // are compared ignoring case. Groups stand in the order of their first entry and keep that
    // entry's spelling.
    const FText Label = Entry.Category.empty() ? FText(OtherCategoryLabel) : Entry.Category;
    auto It = std::find_if(Groups.begin(), Groups.end(), [&](const FDunivo2LevelCatalogGroup& G) {
      return Str::EqualsIgnoreCase(G.CategoryLabel, Label);
    });
    if (It == Groups.end()) {
      Groups.push_back({Label, {}});
      // Adding a group may move the vector's storage, so the iterator is taken again.
      It = Groups.end() - 1;
    }
    It->Entries.push_back(std::move(Entry));
  }
  return Groups;
}

FString UDunivo2LevelCatalogLibrary::GetLevelStemFromPackagePath(const FString& LevelPackagePath) {
  FString Path = Str::Trim(LevelPackagePath);
  const size_t FirstDot = Path.find('.');
  const size_t LastSlash = Path.rfind('/');
  // Cuts the object name only if the first dot follows the last slash. "/Game/Maps/LV_A.LV_A" ends
  // as "LV_A"; in "/Game/v1.2/LV_A" the dot belongs to a folder and stays until the folders are
  // removed.
  if (FirstDot != FString::npos && LastSlash != FString::npos && LastSlash < FirstDot) Path.resize(FirstDot);
  if (const size_t Slash = Path.rfind('/'); Slash != FString::npos) Path = Path.substr(Slash + 1);
  // Still needed for a bare "LV_A.umap", which has no slash and so was not cut above.
  if (Str::EndsWith(Path, ".umap", /*bIgnoreCase=*/true)) Path.resize(Path.size() - 5);
  return Path;
}

bool UDunivo2LevelCatalogLibrary::IsMenuLevel(const UWorld* World) {
  return World && IsMenuLevel(World->GetMapName());
}

bool UDunivo2LevelCatalogLibrary::IsMenuLevel(const FString& MapName) {
  std::string_view Name = MapName;
  if (const size_t Slash = Name.rfind('/'); Slash != std::string_view::npos) Name.remove_prefix(Slash + 1);
  // Drops the nine-character prefix of a play-in-editor world, so "/Game/UEDPIE_0_LV_Menu" also
  // counts as the menu.
  if (Str::StartsWith(Name, "UEDPIE_0_", /*bIgnoreCase=*/true)) Name.remove_prefix(9);
  return Str::EqualsIgnoreCase(Name, "LV_Menu");
}

UTexture2D* UDunivo2LevelCatalogLibrary::ResolvePreviewTexture(const FDunivo2LevelCatalogEntry& Entry) {
  if (!Entry.PreviewTextureOverride.IsNull()) {
    UTexture2D* Texture = Entry.PreviewTextureOverride.Get();
    // Loaded only when not already in memory; a failed load falls through to the name-based path.
    if (!Texture) Texture = Entry.PreviewTextureOverride.LoadSynchronous();
    if (Texture) return Texture;
  }
  const FString Stem = GetLevelStemFromPackagePath(Entry.LevelPath.ToString());
  if (Stem.empty()) return nullptr;
  const FString Name = Stem + "_Preview";
  // The stem "LV_A" gives "/Game/LevelMap/Previews/LV_A_Preview.LV_A_Preview".
  const FString ObjectPath = Printf("%s/%s.%s", "/Game/LevelMap/Previews", Name.c_str(), Name.c_str());
  if (auto* Texture = Cast<UTexture2D>(FSoftObjectPath(ObjectPath).TryLoad(/*bQuiet=*/true))) return Texture;
  // A second way to load the same path, used when the first gives no texture; if this fails too,
  // the caller gets null.
  return LoadObject<UTexture2D>(nullptr, ObjectPath, /*bQuiet=*/true);
}
