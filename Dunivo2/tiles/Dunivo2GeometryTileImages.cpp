// Replaced images on generated tile walls. The controller keeps, per source surface, the
// tiles that show another image (by location, facing and scale); a collision-less actor
// draws those walls with the images while the walls' own components stay for picks.
#include "Dunivo2/tiles/Dunivo2GeometryTileImages.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2ImagePixels.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/Actor.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"

namespace Dunivo2GeometryTiles {
namespace {
constexpr double SameTileDistance = 0.5;  // cm

FVector FacingOf(const FTransform& T) { return T.GetRotation().GetAxisZ().GetSafeNormal(); }

bool SameTile(const FDunivo2GeometryTileImage& Image, const FTransform& T) {
  return (Image.Location - T.GetLocation()).Size() <= SameTileDistance &&
         FVector::DotProduct(Image.Normal.GetSafeNormal(), FacingOf(T)) >= 0.99;
}

FVector MeshExtent(const UStaticMeshComponent& Component) {
  const UStaticMesh* Mesh = Component.GetStaticMesh();
  if (!Mesh) return FVector(0, 0, 0);
  const FMeshBounds& B = Mesh->GetBounds();
  return FVector(B.Max[0] - B.Min[0], B.Max[1] - B.Min[1], B.Max[2] - B.Min[2]) * 0.5;
}

// Tile components of the generated walls standing for Source, filtered (0: none filtered).
std::vector<UInstancedStaticMeshComponent*> SourceComponents(const ADunivo2PlayerController& Controller,
                                                             const FString& Source, uint8 SurfaceFilter) {
  std::vector<UInstancedStaticMeshComponent*> Out;
  const UWorld* World = Controller.GetWorld();
  if (!World || Source.empty()) return Out;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (!IsGeneratedTileWallActor(*It) || !Str::EqualsIgnoreCase(GetTileWallSourceName(*It), Source)) continue;
    if (SurfaceFilter != 0 && !TileActorMatchesSurfaceFilter(&Controller, *It, SurfaceFilter)) continue;
    std::vector<UInstancedStaticMeshComponent*> Components;
    It->GetComponents(Components);
    for (UInstancedStaticMeshComponent* C : Components) {
      if (C->GetInstanceCount() > 0) Out.push_back(C);
    }
  }
  return Out;
}

// Line numbers along one axis: sorted offsets start a new line where the gap exceeds Tolerance.
void NumberLines(FFace& Face, const std::vector<double>& Offsets, double Tolerance, bool bRows) {
  std::vector<size_t> Order(Face.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
  std::sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Offsets[A] < Offsets[B]; });
  int32 Line = 0;
  for (size_t K = 0; K < Order.size(); ++K) {
    if (K > 0 && Offsets[Order[K]] - Offsets[Order[K - 1]] > Tolerance) ++Line;
    (bRows ? Face[Order[K]].Row : Face[Order[K]].Column) = Line;
  }
}

UMaterialInterface* ImageMaterialParent() {
  return LoadObject<UMaterialInterface>(nullptr, ADunivo2PlayerController::TileMaterialCeramicRuntimePath, true);
}

}  // namespace

std::vector<FFace> GroupFaces(const ADunivo2PlayerController& Controller, const FString& Source, uint8 SurfaceFilter) {
  struct FPlane {
    FTransform Reference;
    double PlaneTolerance = 1, RowTolerance = 0.1, ColumnTolerance = 0.1;
  };
  std::vector<FPlane> Planes;
  std::vector<FFace> Faces;
  for (UInstancedStaticMeshComponent* Component : SourceComponents(Controller, Source, SurfaceFilter)) {
    const FVector E = MeshExtent(*Component);
    for (int32 I = 0; I < Component->GetInstanceCount(); ++I) {
      FTile Tile{Component, I, FTransform(), 0, 0};
      Component->GetInstanceTransform(I, Tile.World, /*bWorldSpace=*/true);
      size_t F = 0;
      for (; F < Planes.size(); ++F) {
        const FTransform& R = Planes[F].Reference;
        if (FVector::DotProduct(FacingOf(Tile.World), FacingOf(R)) < 0.95) continue;
        if (std::abs(R.InverseTransformPositionNoScale(Tile.World.GetLocation()).Z) <= Planes[F].PlaneTolerance) break;
      }
      if (F == Planes.size()) {
        const FVector S = Tile.World.GetScale3D();
        const double Line = Controller.TileLineTolerance;
        Planes.push_back({Tile.World, std::max(S.Z * E.Z * 0.75, 1.0), std::max({S.Y * E.Y * 0.65, Line, 0.1}),
                          std::max({S.X * E.X * 0.65, Line, 0.1})});
        Faces.emplace_back();
      }
      Faces[F].push_back(Tile);
    }
  }
  for (size_t F = 0; F < Faces.size(); ++F) {
    std::vector<double> X, Y;
    for (const FTile& Tile : Faces[F]) {
      const FVector L = Planes[F].Reference.InverseTransformPositionNoScale(Tile.World.GetLocation());
      X.push_back(L.X);
      Y.push_back(L.Y);
    }
    NumberLines(Faces[F], Y, Planes[F].RowTolerance, /*bRows=*/true);
    NumberLines(Faces[F], X, Planes[F].ColumnTolerance, /*bRows=*/false);
  }
  return Faces;
}

int32 QuarterTurnsOf2x2(int32 Row, int32 Column) {
  static constexpr double TurnFractions[2][2] = {{0.0, 0.75}, {0.25, 0.5}};
  return int32(std::lround(TurnFractions[Row & 1][Column & 1] * 4.0));
}

UTexture2D* TurnedImage(ADunivo2PlayerController& Controller, UTexture2D* Image, int32 Turns) {
  Turns = ((Turns % 4) + 4) % 4;
  if (!Image || Turns == 0) return Image;
  TObjectPtr<UTexture2D>& Copy = Controller.GeometryTileTurnedImages[{Image->GetUniqueID(), Turns}];
  if (Copy) return Copy.Get();
  FImage Pixels;
  if (!Dunivo2ImagePixels::ReadTexturePixels(Image, Pixels)) return nullptr;
  for (int32 I = 0; I < Turns; ++I) {
    FImage Turned;
    if (!Dunivo2ImageAdjust::RotateImage90(Pixels, Turned)) return nullptr;
    Pixels = std::move(Turned);
  }
  Copy = Dunivo2TextureMips::CreateTransientTextureWithMips(Pixels, Image->SRGB);
  return Copy.Get();
}

int32 SetTileImages(ADunivo2PlayerController& Controller, const FString& Source, const std::vector<FChange>& Changes) {
  std::vector<FDunivo2GeometryTileImage>& Images = Controller.GeometryTileImagesBySurface[Source];
  int32 Changed = 0;
  for (const FChange& Change : Changes) {
    if (!Change.Texture) continue;
    auto It = std::find_if(Images.begin(), Images.end(),
                           [&](const FDunivo2GeometryTileImage& I) { return SameTile(I, Change.World); });
    if (It != Images.end() && It->Texture.Get() == Change.Texture) continue;
    if (It == Images.end()) It = Images.insert(Images.end(), FDunivo2GeometryTileImage());
    It->Location = Change.World.GetLocation();
    It->Normal = FacingOf(Change.World);
    It->Scale = Change.World.GetScale3D();
    It->Texture = Change.Texture;
    ++Changed;
  }
  if (Images.empty()) Controller.GeometryTileImagesBySurface.erase(Source);
  if (Changed > 0) RefreshTileImages(Controller, Source);
  return Changed;
}

void RefreshTileImages(ADunivo2PlayerController& Controller, const FString& Source) {
  if (auto Old = Controller.GeometryTileImageActors.find(Source); Old != Controller.GeometryTileImageActors.end()) {
    if (AActor* Actor = Old->second.Get()) Actor->Destroy();
    Controller.GeometryTileImageActors.erase(Old);
  }
  UWorld* World = Controller.GetWorld();
  if (!World) return;
  const auto Recorded = Controller.GeometryTileImagesBySurface.find(Source);
  const std::vector<FDunivo2GeometryTileImage>* Images =
      Recorded == Controller.GeometryTileImagesBySurface.end() ? nullptr : &Recorded->second;
  UMaterialInterface* Parent = ImageMaterialParent();
  AActor* Drawer = nullptr;
  // One drawing component per wall component and texture (null: the wall's own materials).
  std::map<std::pair<const UInstancedStaticMeshComponent*, const UTexture2D*>, UInstancedStaticMeshComponent*> Parts;
  auto PartFor = [&](UInstancedStaticMeshComponent* Wall, UTexture2D* Texture) {
    UInstancedStaticMeshComponent*& Part = Parts[{Wall, Texture}];
    if (Part) return Part;
    if (!Drawer) {
      Drawer = World->SpawnActor<AActor>(FActorSpawnParameters());
      Drawer->SetActorEnableCollision(false);
      Controller.GeometryTileImageActors[Source] = Drawer;
    }
    Part = NewObject<UInstancedStaticMeshComponent>(Drawer, "TileImages");
    Part->SetMobility(EComponentMobility::Movable);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetGenerateOverlapEvents(false);
    Part->SetCastShadow(Wall->CastShadow);
    Part->SetStaticMesh(Wall->GetStaticMesh());
    for (int32 Slot = 0; Slot < std::max(Wall->GetNumMaterials(), 1); ++Slot) {
      UMaterialInterface* Material = Wall->GetMaterial(Slot);
      if (Texture && Parent) {
        UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Parent, &Controller);
        Mid->SetTextureParameterValue("TileBaseColorTexture", Texture);
        Material = Mid;
      }
      Part->SetMaterial(Slot, Material);
    }
    if (!Drawer->GetRootComponent()) Drawer->SetRootComponent(Part);
    else Part->SetupAttachment(Drawer->GetRootComponent());
    Part->RegisterComponent();
    return Part;
  };
  for (UInstancedStaticMeshComponent* Wall : SourceComponents(Controller, Source, 0)) {
    std::vector<std::pair<FTransform, UTexture2D*>> Tiles;
    bool bAnyImage = false;
    for (int32 I = 0; I < Wall->GetInstanceCount(); ++I) {
      FTransform T;
      Wall->GetInstanceTransform(I, T, /*bWorldSpace=*/true);
      UTexture2D* Texture = nullptr;
      if (Images) {
        for (const FDunivo2GeometryTileImage& Image : *Images) {
          if (Image.Texture && SameTile(Image, T)) Texture = Image.Texture.Get();
        }
      }
      bAnyImage = bAnyImage || Texture;
      Tiles.emplace_back(T, Texture);
    }
    Wall->SetVisibility(!bAnyImage);
    if (!bAnyImage) continue;
    for (const auto& [T, Texture] : Tiles) PartFor(Wall, Texture)->AddInstance(T, /*bWorldSpace=*/true);
  }
}

std::vector<FDunivo2SaveTileSurface> Capture(const ADunivo2PlayerController& Controller,
                                             const std::function<FString(UTexture*)>& Key) {
  std::vector<FDunivo2SaveTileSurface> Out;
  for (const auto& [Source, Images] : Controller.GeometryTileImagesBySurface) {
    FDunivo2SaveTileSurface Surface;
    Surface.SourceActorName = Source;
    if (const AActor* Actor = FindWorldActorByName(Controller.GetWorld(), Source)) Surface.SurfaceTag = GetSurfaceKey(Actor);
    for (const FDunivo2GeometryTileImage& Image : Images) {
      const FString TextureKey = Key(Image.Texture.Get());
      if (TextureKey.empty()) continue;
      Surface.MaterialOverrides.push_back({Image.Location, Image.Normal, Image.Scale, TextureKey});
    }
    if (!Surface.MaterialOverrides.empty()) Out.push_back(std::move(Surface));
  }
  return Out;
}

void Apply(ADunivo2PlayerController& Controller, const std::vector<FDunivo2SaveTileSurface>& Surfaces,
           const std::function<UTexture2D*(const FString&)>& Resolve) {
  std::vector<FString> Sources;
  for (const auto& [Source, Images] : Controller.GeometryTileImagesBySurface) Sources.push_back(Source);
  Controller.GeometryTileImagesBySurface.clear();
  for (const FDunivo2SaveTileSurface& Surface : Surfaces) {
    if (Surface.SourceActorName.empty()) continue;
    std::vector<FDunivo2GeometryTileImage>& Images = Controller.GeometryTileImagesBySurface[Surface.SourceActorName];
    for (const FDunivo2SaveTileMaterialOverride& Override : Surface.MaterialOverrides) {
      if (UTexture2D* Texture = Resolve(Override.TextureKey)) {
        Images.push_back({Override.Location, Override.Normal, Override.Scale, Texture});
      }
    }
    if (Images.empty()) Controller.GeometryTileImagesBySurface.erase(Surface.SourceActorName);
    Sources.push_back(Surface.SourceActorName);
  }
  std::sort(Sources.begin(), Sources.end(), FCaseInsensitiveLess());
  Sources.erase(std::unique(Sources.begin(), Sources.end(),
                            [](const FString& A, const FString& B) { return Str::EqualsIgnoreCase(A, B); }),
                Sources.end());
  for (const FString& Source : Sources) RefreshTileImages(Controller, Source);
}
}  // namespace Dunivo2GeometryTiles
