// Replacing the images of projected tiles on the apply scope: one image (optionally
// as a turned 2x2 block), several images spread over the tiles in order or at random,
// and image sets by rows; each surface's record of what it shows.
#include "Dunivo2/tiles/Dunivo2TileImageReplace.h"

#include <cstdlib>
#include <set>
#include <unordered_map>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "Dunivo2/tiles/Dunivo2TileAtlasCache.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/Actor.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"

namespace {
using namespace Dunivo2TileImages;
using FScope = std::set<FString, FCaseInsensitiveLess>;

constexpr const char* ScopeMissingText =
    "Chon vung: click gach hoac chon tuong/san trong WB_KichThuoc truoc khi ap dung";
constexpr const char* NoTileFacesText = "Khong tim thay mat gach trong vung da chon";

// The snapshot apply rebuilds atlases of saved image sets through these.
const bool GAtlasSeamsInstalled = [] {
  FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
  Seams.BuildColorAtlas = [](ADunivo2PlayerController& C, const std::vector<UTexture2D*>& Images, int32 Size) {
    return GetOrBuildTileColorAtlas(&C, Images, Size);
  };
  Seams.BuildNormalAtlas = [](ADunivo2PlayerController& C, const std::vector<UTexture2D*>& Images, int32 Size) {
    return GetOrBuildTileNormalAtlas(&C, Images, Size);
  };
  Seams.BuildRoughnessAtlas = [](ADunivo2PlayerController& C, const std::vector<UTexture2D*>& Images, int32 Size) {
    return GetOrBuildTileRoughnessAtlas(&C, Images, Size);
  };
  Seams.ResetAtlasBuildTimings = &ResetAtlasBuildTimings;
  Seams.GetAtlasBuildTimings = [] {
    FDunivo2AtlasBuildTimings Timings;
    int32 Count = 0;
    GetAtlasBuildTimings(Timings.PixelCopyMs, Timings.TextureCreateMs, Count);
    return Timings;
  };
  return true;
}();

// One image of a multi-face list or an image set, as it goes into the atlases.
struct FTileImage {
  UTexture2D* Color = nullptr;
  UTexture2D* Normal = nullptr;  // the stored map, may be null
  UTexture2D* Rough = nullptr;   // may be null
  int32 Rows = 1;
};

struct FTileAtlases {
  UTexture2D* Color = nullptr;
  UTexture2D* Normal = nullptr;
  UTexture2D* Rough = nullptr;
  bool bAnyStoredNormal = false;
};

// Surfaces of the scope with live projected tiles, in world order.
std::vector<AActor*> QualifyingSurfaces(const ADunivo2PlayerController& Controller, const FScope& Scope) {
  std::vector<AActor*> Surfaces;
  const UWorld* World = Controller.GetWorld();
  if (!World || Scope.empty()) return Surfaces;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (Scope.count(It->GetName()) && HasGachChieuMaterial(*It)) Surfaces.push_back(*It);
  }
  return Surfaces;
}

// Instanced tiles of the generated tile walls that stand for the scope's surfaces passing Filter.
int32 CountGeneratedTileFaces(const ADunivo2PlayerController& Controller, const FScope& Scope, uint8 Filter) {
  const UWorld* World = Controller.GetWorld();
  if (!World) return 0;
  int32 Tiles = 0;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (!IsGeneratedTileWallActor(*It) || !Scope.count(GetTileWallSourceName(*It))) continue;
    if (!TileActorMatchesSurfaceFilter(&Controller, *It, Filter)) continue;
    std::vector<UInstancedStaticMeshComponent*> Components;
    It->GetComponents(Components);
    for (const UInstancedStaticMeshComponent* Component : Components) Tiles += Component->GetInstanceCount();
  }
  return Tiles;
}

UTexture2D* WhiteSquareTexture() { return LoadObject<UTexture2D>(nullptr, WhiteSquareTexturePath, /*bQuiet=*/true); }

FTileAtlases BuildAtlases(ADunivo2PlayerController& Controller, const std::vector<FTileImage>& Images) {
  std::vector<UTexture2D*> Colors, Normals, Roughs;
  bool bAnyNormal = false, bAnyRough = false;
  FTileAtlases Atlases;
  for (const FTileImage& Image : Images) Atlases.bAnyStoredNormal = Atlases.bAnyStoredNormal || Image.Normal;
  for (const FTileImage& Image : Images) {
    Colors.push_back(Image.Color);
    // Relief shows only with a normal map of the user's; then the other cells take derived ones.
    Normals.push_back(Image.Normal || !Atlases.bAnyStoredNormal ? Image.Normal : GetGeneratedNormalMap(Image.Color));
    Roughs.push_back(Image.Rough);
    bAnyNormal = bAnyNormal || Normals.back();
    bAnyRough = bAnyRough || Image.Rough;
  }
  const int32 Size = GetAtlasRequestedSize(Controller.CurrentQualityTier);
  Atlases.Color = GetOrBuildTileColorAtlas(&Controller, Colors, Size);
  if (Atlases.Color && bAnyNormal) Atlases.Normal = GetOrBuildTileNormalAtlas(&Controller, Normals, Size);
  if (Atlases.Color && bAnyRough) Atlases.Rough = GetOrBuildTileRoughnessAtlas(&Controller, Roughs, Size);
  return Atlases;
}

// Relief and roughness of an atlas-showing surface. Without a roughness atlas the surface
// gets the white map, so no roughness map of an earlier single image stays behind.
void SetAtlasReliefAndRoughness(const AActor* Surface, const FTileAtlases& Atlases, float NormalAmount) {
  if (Atlases.Normal) {
    SetGachChieuReliefMap(Surface, "GachNormalAtlas", Atlases.Normal);
    SetGachChieuScalarParameter(Surface, "NormalIsAtlas", 1.f);
    SetGachChieuScalarParameter(Surface, "NormalAmount", Atlases.bAnyStoredNormal ? NormalAmount : 0.f);
  } else {
    ClearGachChieuReliefMap(Surface);
    SetGachChieuScalarParameter(Surface, "NormalAmount", 0.f);
  }
  SetGachChieuTextureParameter(Surface, "GachRoughnessMap", Atlases.Rough ? Atlases.Rough : WhiteSquareTexture());
}

FDunivo2TileTextureSetEntry MakeEntry(const FTileImage& Image, int32 Rows) {
  FDunivo2TileTextureSetEntry Entry;
  Entry.Texture = Image.Color;
  Entry.RoughnessTexture = Image.Rough;
  Entry.NormalTexture = Image.Normal;
  Entry.RowCount = Rows;
  return Entry;
}

// Multi-face and set images when no surface of the scope has projected tiles: the
// generated tile walls take no image, so nothing is reported as applied.
bool RefuseWithoutProjectedTiles(FString& OutStatus) {
  OutStatus = NoTileFacesText;
  return false;
}
}  // namespace

namespace Dunivo2TileImages {
int32 GetAtlasRequestedSize(EDunivo2QualityTier Tier) { return Tier == EDunivo2QualityTier::Cinematic ? 4096 : 2048; }

UTexture2D* GetGeneratedNormalMap(UTexture2D* Color) {
  if (!Color) return nullptr;
  static std::unordered_map<TWeakObjectPtr<UTexture2D>, TObjectPtr<UTexture2D>> Generated;
  std::erase_if(Generated, [](const auto& Entry) { return !Entry.first.IsValid() || !Entry.second; });
  TObjectPtr<UTexture2D>& Map = Generated[TWeakObjectPtr<UTexture2D>(Color)];
  if (!Map) Map = Dunivo2ImageAdjust::GenerateNormalMapFromTexture(Color);
  return Map.Get();
}

void DropReplacedTileImages(ADunivo2PlayerController& Controller, AActor* Surface) {
  if (!Surface) return;
  const auto It = Controller.AppliedGachChieuTexByActor.find(Surface->GetName());
  if (It == Controller.AppliedGachChieuTexByActor.end()) return;
  const bool bHadImages = !It->second.Entries.empty();
  Controller.AppliedGachChieuTexByActor.erase(It);
  if (!bHadImages || !HasGachChieuMaterial(Surface)) return;
  SetGachChieuScalarParameter(Surface, "NormalAmount", 0.f);
  SetGachChieuScalarParameter(Surface, "NormalIsAtlas", 0.f);
  ClearGachChieuReliefMap(Surface);
  SetGachChieuTextureParameter(Surface, "GachRoughnessMap", WhiteSquareTexture());
}
}  // namespace Dunivo2TileImages

bool ADunivo2PlayerController::ApplySingleTileImage(uint8 SurfaceFilter, bool bGhep2x2, FString& OutStatus) {
  UTexture2D* Image = ChonMauPreviewTexture.Get();
  if (!Image) {
    OutStatus = "Chua chon anh";
    return false;
  }
  FScope Scope;
  CopyApplyScope(Scope);
  UTexture2D* StoredNormal = ChonMauPreviewNormalTexture.Get();
  UTexture2D* Rough = ChonMauPreviewRoughnessTexture.Get();
  int32 Count = 0;
  for (AActor* Surface : QualifyingSurfaces(*this, Scope)) {
    if (!SetGachChieuColorMap(Surface, Image)) continue;
    SetGachChieuScalarParameter(Surface, "Rot2x2", bGhep2x2 ? 1.f : 0.f);
    SetGachChieuScalarParameter(Surface, "SetMode", float(SingleImage));
    SetGachChieuTextureParameter(Surface, "GachRoughnessMap", Rough ? Rough : WhiteSquareTexture());
    SetGachChieuScalarParameter(Surface, "NormalIsAtlas", 0.f);
    // An image without its own normal map is shown flat, so none is derived for it.
    if (StoredNormal) {
      SetGachChieuReliefMap(Surface, "GachNormalMap", StoredNormal);
      SetGachChieuScalarParameter(Surface, "NormalAmount", ChonMauNormalAmount);
    } else {
      ClearGachChieuReliefMap(Surface);
      SetGachChieuScalarParameter(Surface, "NormalAmount", 0.f);
    }
    FDunivo2GachChieuAppliedTexState& Applied = AppliedGachChieuTexByActor[Surface->GetName()];
    Applied = FDunivo2GachChieuAppliedTexState();
    Applied.bRot2x2 = bGhep2x2;
    Applied.Entries.push_back(MakeEntry({Image, StoredNormal, Rough, 1}, 1));
    ++Count;
  }
  if (Count > 0) {
    OutStatus = Printf("Da thay mau gach chieu cho %d be mat%s", Count, bGhep2x2 ? " (ghep 2x2)" : "");
    MarkDesignDirty("Đổi ảnh gạch");
    return true;
  }
  if (bGhep2x2) {
    if (Scope.empty()) {
      OutStatus = "Chua chon vung ap dung (click tuong/san trong scope)";
    } else if (CountGeneratedTileFaces(*this, Scope, SurfaceFilter) == 0) {
      OutStatus = NoTileFacesText;
    } else {
      OutStatus = "Khong ap dung duoc ghep 2x2 len mat da chon";
    }
    return false;
  }
  // Selected tiles of generated tile walls take no image either.
  OutStatus = GetSelectedTileCount() == 0 ? "Chua chon vien gach" : "Khong ap dung duoc anh len vien gach da chon";
  return false;
}

bool ADunivo2PlayerController::ApplyMultiFaceTileImages(uint8 SurfaceFilter, bool bInOrder, FString& OutStatus) {
  (void)SurfaceFilter;
  std::vector<FTileImage> Images;
  for (size_t I = 0; I < ChonMauMultiPreviewTextures.size(); ++I) {
    FTileImage Image;
    Image.Color = ChonMauMultiPreviewTextures[I].Get();
    if (!Image.Color) continue;  // an image that is gone would leave a cell count without a cell
    if (I < ChonMauMultiPreviewNormalTextures.size()) Image.Normal = ChonMauMultiPreviewNormalTextures[I].Get();
    if (I < ChonMauMultiRoughnessTextures.size()) Image.Rough = ChonMauMultiRoughnessTextures[I].Get();
    Images.push_back(Image);
  }
  if (Images.empty()) {
    OutStatus = "Chua chon anh";
    return false;
  }
  FScope Scope;
  if (!CopyApplyScope(Scope)) {
    OutStatus = ScopeMissingText;
    return false;
  }
  const std::vector<AActor*> Surfaces = QualifyingSurfaces(*this, Scope);
  const FTileAtlases Atlases = Surfaces.empty() ? FTileAtlases() : BuildAtlases(*this, Images);
  const uint8 Mode = bInOrder ? MultiFaceInOrder : MultiFaceRandom;
  const int32 ImageCount = int32(Images.size());
  int32 Count = 0;
  for (AActor* Surface : Atlases.Color ? Surfaces : std::vector<AActor*>()) {
    const float Seed = float(std::rand() & 0x7fff) * 0.003051851f;
    if (!SetGachChieuImageSetParameters(Surface, Atlases.Color, ImageCount, Mode, Seed)) continue;
    SetAtlasReliefAndRoughness(Surface, Atlases, ChonMauNormalAmount);
    FDunivo2GachChieuAppliedTexState& Applied = AppliedGachChieuTexByActor[Surface->GetName()];
    Applied = FDunivo2GachChieuAppliedTexState();
    Applied.SetMode = Mode;
    Applied.SetSeed = Seed;
    for (const FTileImage& Image : Images) Applied.Entries.push_back(MakeEntry(Image, 1));
    ++Count;
  }
  if (Count == 0) return RefuseWithoutProjectedTiles(OutStatus);
  OutStatus = Printf("Da ap %d mau (%s) len %d be mat gach chieu — ap lai de doi phuong an", ImageCount,
                     bInOrder ? "tuan tu" : "ngau nhien", Count);
  MarkDesignDirty("Đổi ảnh gạch (đa mặt)");
  return true;
}

bool ADunivo2PlayerController::ApplyTileImageSets(uint8 SurfaceFilter, FString& OutStatus) {
  (void)SurfaceFilter;
  std::vector<FTileImage> Images;
  for (const FDunivo2TileTextureSetEntry& Set : ChonMauSetPreviewTextures) {
    if (!Set.Texture) continue;
    Images.push_back({Set.Texture.Get(), Set.NormalTexture.Get(), Set.RoughnessTexture.Get(), std::max(Set.RowCount, 1)});
  }
  if (Images.empty()) {
    OutStatus = "Chua them bo anh";
    return false;
  }
  FScope Scope;
  if (!CopyApplyScope(Scope)) {
    OutStatus = ScopeMissingText;
    return false;
  }
  float Rows[Dunivo2TileAtlas::MaxAtlasImages] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (size_t I = 0; I < Images.size() && I < Dunivo2TileAtlas::MaxAtlasImages; ++I) Rows[I] = float(Images[I].Rows);
  const std::vector<AActor*> Surfaces = QualifyingSurfaces(*this, Scope);
  const FTileAtlases Atlases = Surfaces.empty() ? FTileAtlases() : BuildAtlases(*this, Images);
  const int32 SetCount = int32(Images.size());
  int32 Count = 0;
  for (AActor* Surface : Atlases.Color ? Surfaces : std::vector<AActor*>()) {
    if (!SetGachChieuImageSetParameters(Surface, Atlases.Color, SetCount, ImageSets, 0.f)) continue;
    SetGachChieuVectorParameter(Surface, "SetRowsA", FLinearColor(Rows[0], Rows[1], Rows[2], Rows[3]));
    SetGachChieuVectorParameter(Surface, "SetRowsB", FLinearColor(Rows[4], Rows[5], Rows[6], Rows[7]));
    SetAtlasReliefAndRoughness(Surface, Atlases, ChonMauNormalAmount);
    FDunivo2GachChieuAppliedTexState& Applied = AppliedGachChieuTexByActor[Surface->GetName()];
    Applied = FDunivo2GachChieuAppliedTexState();
    Applied.SetMode = ImageSets;
    for (const FTileImage& Image : Images) Applied.Entries.push_back(MakeEntry(Image, Image.Rows));
    ++Count;
  }
  if (Count == 0) return RefuseWithoutProjectedTiles(OutStatus);
  OutStatus = Printf("Da ap bo %d anh (theo so hang tung anh) len %d be mat gach chieu", SetCount, Count);
  MarkDesignDirty("Đổi ảnh gạch (theo bộ)");
  return true;
}
