// Replacing the images of projected tiles on the apply scope: one image (optionally
// as a turned 2x2 block), several images spread over the tiles in order or at random,
// and image sets by rows; each surface's record of what it shows.
#include "Dunivo2/tiles/Dunivo2TileImageReplace.h"

#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GeometryTileImages.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "Dunivo2/tiles/Dunivo2TileAtlasCache.h"
#include "Dunivo2/tiles/Dunivo2TileLayout.h"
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
  // Runs while the program's static objects are initialised, so the hooks are set without any call
  // from elsewhere. The controller is passed as Owner, which the atlas builders require to be
  // non-null.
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
    // GetAtlasBuildTimings needs somewhere to put the count, but the timings struct returned here
    // is given only the two durations.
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
  // Only image sets fill this in; multi-face images leave it at 1.
  int32 Rows = 1;
};

struct FTileAtlases {
  // Null here means no atlas could be used, and the apply calls then touch no surface.
  UTexture2D* Color = nullptr;
  UTexture2D* Normal = nullptr;
  UTexture2D* Rough = nullptr;
  // True when at least one image has a relief map of its own rather than a generated one. It
  // decides whether the relief is visible at all.
  bool bAnyStoredNormal = false;
};

// Surfaces of the scope with live projected tiles, in world order.
std::vector<AActor*> QualifyingSurfaces(const ADunivo2PlayerController& Controller, const FScope& Scope) {
  std::vector<AActor*> Surfaces;
  const UWorld* World = Controller.GetWorld();
  // An empty scope matches nothing; it does not mean the whole world.
  if (!World || Scope.empty()) return Surfaces;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (Scope.count(It->GetName()) && HasGachChieuMaterial(*It)) Surfaces.push_back(*It);
  }
  return Surfaces;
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
    Normals.push_back(Image.Normal || !Atlases.bAnyStoredNormal ? Image.Normal : GetGeneratedNormalMap(&Controller, Image.Color));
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
    // Generated maps are bound but kept at strength 0. As soon as one image has a stored map, the
    // chosen strength applies to the whole atlas, generated cells included.
    SetGachChieuScalarParameter(Surface, "NormalAmount", Atlases.bAnyStoredNormal ? NormalAmount : 0.f);
  } else {
    // Removes the relief of an earlier image, which would not fit the tiles now shown.
    ClearGachChieuReliefMap(Surface);
    SetGachChieuScalarParameter(Surface, "NormalAmount", 0.f);
  }
  SetGachChieuTextureParameter(Surface, "GachRoughnessMap", Atlases.Rough ? Atlases.Rough : WhiteSquareTexture());
}

FDunivo2TileTextureSetEntry MakeEntry(const FTileImage& Image, int32 Rows) {
  FDunivo2TileTextureSetEntry Entry;
  Entry.Texture = Image.Color;
  Entry.RoughnessTexture = Image.Rough;
  // Records the stored relief map, not the generated one, so a null here still tells that the
  // image had none of its own.
  Entry.NormalTexture = Image.Normal;
  Entry.RowCount = Rows;
  return Entry;
}

// Images on the generated tile walls of the scope's surfaces: every tile of their faces
// gets the image ImageOf gives its face, row and column; the number of tiles that changed,
// and of faces found.
struct FGeometryResult {
  int32 Faces = 0, ChangedTiles = 0, ChangedSurfaces = 0;
};
template <class FImageOf>
FGeometryResult ApplyToGeneratedWalls(ADunivo2PlayerController& Controller, const FScope& Scope, uint8 Filter,
                                      FImageOf&& ImageOf) {
  FGeometryResult Result;
  for (const FString& Source : Scope) {
    const std::vector<Dunivo2GeometryTiles::FFace> Faces = Dunivo2GeometryTiles::GroupFaces(Controller, Source, Filter);
    if (Faces.empty()) continue;
    Result.Faces += int32(Faces.size());
    std::vector<Dunivo2GeometryTiles::FChange> Changes;
    for (size_t F = 0; F < Faces.size(); ++F) {
      for (const Dunivo2GeometryTiles::FTile& Tile : Faces[F]) Changes.push_back({Tile.World, ImageOf(Source, Tile)});
    }
    const int32 Changed = Dunivo2GeometryTiles::SetTileImages(Controller, Source, Changes);
    Result.ChangedTiles += Changed;
    Result.ChangedSurfaces += Changed > 0;
  }
  return Result;
}

constexpr const char* NoTileChangedText = "Khong co vien gach nao doi anh";

// Texts of the multi-face and set operations on generated tile walls.
bool ReportGeometryResult(const FGeometryResult& Result, const FString& Success, FString& OutStatus) {
  OutStatus = Result.Faces == 0 ? FString(NoTileFacesText) : Result.ChangedTiles == 0 ? FString(NoTileChangedText) : Success;
  return Result.ChangedTiles > 0;
}

float DrawSeed() { return float(std::rand() & 0x7fff) * 0.003051851f; }
}  // namespace

namespace Dunivo2TileImages {
// This is an upper limit rather than a fixed size: GetAtlasCellWidth takes the smaller of it and
// the widest image. It is also part of the cache key, so changing between these sizes leads to
// another atlas.
int32 GetAtlasRequestedSize(EDunivo2QualityTier Tier) { return Tier == EDunivo2QualityTier::Cinematic ? 4096 : 2048; }

UTexture2D* GetGeneratedNormalMap(const UObject* Owner, UTexture2D* Color) {
  auto* Maps = Color ? UWorld::GetSubsystem<UDunivo2GeneratedNormalMaps>(Owner) : nullptr;
  if (!Maps) return nullptr;
  auto& Generated = Maps->ByColor;
  std::erase_if(Generated, [](const auto& Entry) { return !Entry.first.IsValid() || !Entry.second; });
  TObjectPtr<UTexture2D>& Map = Generated[TWeakObjectPtr<UTexture2D>(Color)];
  if (!Map) Map = Dunivo2ImageAdjust::GenerateNormalMapFromTexture(Color);
  return Map.Get();
}

void DropReplacedTileImages(ADunivo2PlayerController& Controller, AActor* Surface) {
  if (!Surface) return;
  const auto It = Controller.AppliedGachChieuTexByActor.find(Surface->GetName());
  if (It == Controller.AppliedGachChieuTexByActor.end()) return;
  // Read before the erase, which makes It invalid.
  const bool bHadImages = !It->second.Entries.empty();
  Controller.AppliedGachChieuTexByActor.erase(It);
  // A record without images means no image maps were set on the material, so removing the record
  // is enough.
  if (!bHadImages || !HasGachChieuMaterial(Surface)) return;
  // Takes back the relief and roughness that came with the images. The colour map is not touched
  // here.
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
      return false;
    }
    const FGeometryResult Result = ApplyToGeneratedWalls(
        *this, Scope, SurfaceFilter, [this, Image](const FString&, const Dunivo2GeometryTiles::FTile& Tile) {
          return Dunivo2GeometryTiles::TurnedImage(*this, Image,
                                                   Dunivo2GeometryTiles::QuarterTurnsOf2x2(Tile.Row, Tile.Column));
        });
    if (Result.Faces == 0) {
      OutStatus = NoTileFacesText;
      return false;
    }
    if (Result.ChangedTiles == 0) {
      OutStatus = "Khong ap dung duoc ghep 2x2 len mat da chon";
      return false;
    }
    OutStatus = Printf("Da thay mau gach chieu cho %d be mat (ghep 2x2)", Result.ChangedSurfaces);
    MarkDesignDirty("Đổi ảnh gạch");
    return true;
  }
  // The selected tiles of generated tile walls, grouped by the surface they stand for.
  if (GetSelectedTileCount() == 0) {
    OutStatus = "Chua chon vien gach";
    return false;
  }
  std::map<FString, std::vector<Dunivo2GeometryTiles::FChange>, FCaseInsensitiveLess> BySource;
  for (const FDunivo2SelectedTileInstance& Tile : SelectedTileInstances) {
    UInstancedStaticMeshComponent* Component = Tile.Component.Get();
    if (!Component || !Component->IsValidInstance(Tile.InstanceIndex)) continue;
    Dunivo2GeometryTiles::FChange Change{FTransform(), Image};
    Component->GetInstanceTransform(Tile.InstanceIndex, Change.World, /*bWorldSpace=*/true);
    BySource[GetTileWallSourceName(Component->GetOwner())].push_back(Change);
  }
  int32 Changed = 0;
  for (const auto& [Source, Changes] : BySource) {
    if (!Source.empty()) Changed += Dunivo2GeometryTiles::SetTileImages(*this, Source, Changes);
  }
  if (Changed == 0) {
    OutStatus = "Khong ap dung duoc anh len vien gach da chon";
    return false;
  }
  OutStatus = Printf("Da thay mau cho %d vien gach", Changed);
  MarkDesignDirty("Đổi ảnh gạch");
  return true;
}

bool ADunivo2PlayerController::ApplyMultiFaceTileImages(uint8 SurfaceFilter, bool bInOrder, FString& OutStatus) {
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
  if (Count == 0) {
    // Generated tile walls: one seed per surface, the tiles' images as projected tiles would show them.
    std::map<FString, float, FCaseInsensitiveLess> Seeds;
    for (const FString& Source : Scope) Seeds[Source] = bInOrder ? 0.f : DrawSeed();
    const float NoRows[Dunivo2TileAtlas::MaxAtlasImages] = {1, 1, 1, 1, 1, 1, 1, 1};
    const FGeometryResult Result = ApplyToGeneratedWalls(
        *this, Scope, SurfaceFilter, [&](const FString& Source, const Dunivo2GeometryTiles::FTile& Tile) {
          return Images[size_t(Dunivo2TileLayout::ImageCell(Tile.Column, Tile.Row, Mode, ImageCount, Seeds[Source], NoRows))]
              .Color;
        });
    const bool bChanged = ReportGeometryResult(
        Result, Printf("Da ap dung %d mau len %d nhom tuong/san (%s)", ImageCount, int32(Scope.size()),
                       bInOrder ? "tuan tu" : "ngau nhien"),
        OutStatus);
    if (bChanged) MarkDesignDirty("Đổi ảnh gạch (đa mặt)");
    return bChanged;
  }
  OutStatus = Printf("Da ap %d mau (%s) len %d be mat gach chieu — ap lai de doi phuong an", ImageCount,
                     bInOrder ? "tuan tu" : "ngau nhien", Count);
  MarkDesignDirty("Đổi ảnh gạch (đa mặt)");
  return true;
}

bool ADunivo2PlayerController::ApplyTileImageSets(uint8 SurfaceFilter, FString& OutStatus) {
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
  if (Count == 0) {
    const FGeometryResult Result = ApplyToGeneratedWalls(
        *this, Scope, SurfaceFilter, [&](const FString&, const Dunivo2GeometryTiles::FTile& Tile) {
          return Images[size_t(Dunivo2TileLayout::ImageCell(Tile.Column, Tile.Row, ImageSets, SetCount, 0.f, Rows))].Color;
        });
    const bool bChanged = ReportGeometryResult(
        Result, Printf("Da ap dung %d bo len %d nhom tuong/san", SetCount, int32(Scope.size())), OutStatus);
    if (bChanged) MarkDesignDirty("Đổi ảnh gạch (theo bộ)");
    return bChanged;
  }
  OutStatus = Printf("Da ap bo %d anh (theo so hang tung anh) len %d be mat gach chieu", SetCount, Count);
  MarkDesignDirty("Đổi ảnh gạch (theo bộ)");
  return true;
}
