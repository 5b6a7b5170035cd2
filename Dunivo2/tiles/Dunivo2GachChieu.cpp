#include "Dunivo2/tiles/Dunivo2GachChieu.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/tiles/Dunivo2TileLayout.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"
#include "engine/render/Texture.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"

namespace {
// Values a fresh lay keeps from the instance it replaces.
const char* const KeptVectors[] = {"GroutColor", "PaintColor"};
// Tile size, axes, grout width and layout are not listed, since ApplyGachChieuToActor sets them
// anew from its arguments on each lay.
const char* const KeptScalars[] = {"TileRoughness",   "TileMetallic",     "TileSpecular",   "PaintRoughness",
                                   "PaintMetallic",   "GroutRoughness",   "NormalAmount",   "NormalIsAtlas",
                                   "MenNormalScale",  "MenNormalAmount",  "MenClearCoat",   "MenClearCoatRough",
                                   "PaintUseTexture", "PaintRepeatCm",    "PaintNormalAmount"};
const char* const KeptTextures[] = {"GachNormalMap", "GachNormalAtlas", "GachRoughnessMap",
                                    "MenNormalMap",  "PaintColorMap",   "PaintNormalMap"};

FLinearColor ToColor(const FVector4& V) { return {float(V.X), float(V.Y), float(V.Z), float(V.W)}; }

void CopyKeptValues(const UMaterialInstanceDynamic& From, UMaterialInstanceDynamic& To) {
  for (const char* Name : KeptVectors) To.SetVectorParameterValue(Name, From.K2_GetVectorParameterValue(Name));
  for (const char* Name : KeptScalars) To.SetScalarParameterValue(Name, From.K2_GetScalarParameterValue(Name));
  for (const char* Name : KeptTextures) {
    if (UTexture* Texture = From.K2_GetTextureParameterValue(Name)) To.SetTextureParameterValue(Name, Texture);
  }
}

std::vector<UPrimitiveComponent*> PrimitiveComponents(const AActor& Actor) {
  std::vector<UPrimitiveComponent*> Components;
  Actor.GetComponents(Components);
  return Components;
}
}  // namespace

UDunivo2GachChieuRegistry::UDunivo2GachChieuRegistry() = default;
UDunivo2GachChieuRegistry::~UDunivo2GachChieuRegistry() = default;

UDunivo2GachChieuRegistry* GachChieuRegistryOf(const UObject* Owner) {
  return UWorld::GetSubsystem<UDunivo2GachChieuRegistry>(Owner);
}

FDunivo2ProjectionFrame ComputeProjectionFrame(const FBox& Bounds) {
  FDunivo2ProjectionFrame Frame;
  const FVector Size = Bounds.Max - Bounds.Min;
  Frame.Origin = {float(Bounds.Min.X), float(Bounds.Min.Y), float(Bounds.Min.Z), 1};
  // Being taller than one horizontal side is enough for a wall: 400 x 20 x 300 gives U along X and
  // V along Z. A slab of 400 x 300 x 20 is a floor, and so is a low kerb of 400 x 20 x 15.
  if (Size.Z > Size.X || Size.Z > Size.Y) {
    Frame.AxisU = Size.X > Size.Y ? FVector4(1, 0, 0, 0) : FVector4(0, 1, 0, 0);
    Frame.AxisV = {0, 0, 1, 0};
  } else {
    Frame.AxisU = {1, 0, 0, 0};
    Frame.AxisV = {0, 1, 0, 0};
  }
  return Frame;
}

FDunivo2ProjectionFrame ComputeProjectionFrame(const AActor* Actor) {
  // The first flag takes in components without collision, the second leaves out child actors, so
  // the frame fits the actor's own parts.
  return ComputeProjectionFrame(Actor ? Actor->GetComponentsBoundingBox(true, false) : FBox());
}

int32 ApplyGachChieuToActor(AActor* Actor, const FVector2D& TileSize, float GroutWidth, int32 LayoutMode, float Stagger,
                            float CutHeight, UTexture* ColorTexture) {
  UDunivo2GachChieuRegistry* Registry = GachChieuRegistryOf(Actor);
  if (!Registry) return 0;
  auto* Parent = LoadObject<UMaterialInterface>(nullptr, GachChieuMaterialPath);
  UMaterialInstanceDynamic* Instance = Parent ? UMaterialInstanceDynamic::Create(Parent, nullptr) : nullptr;
  if (!Instance) return 0;

  namespace L = Dunivo2TileLayout;
  const FDunivo2ProjectionFrame Frame = ComputeProjectionFrame(Actor);
  Instance->SetVectorParameterValue("TileOrigin", ToColor(Frame.Origin));
  Instance->SetVectorParameterValue("TileAxisU", ToColor(Frame.AxisU));
  Instance->SetVectorParameterValue("TileAxisV", ToColor(Frame.AxisV));
  Instance->SetScalarParameterValue("TileSizeU", L::ClampTileSize(TileSize.X));
  Instance->SetScalarParameterValue("TileSizeV", L::ClampTileSize(TileSize.Y));
  Instance->SetScalarParameterValue("GroutWidth", L::ClampGroutWidth(GroutWidth));
  Instance->SetScalarParameterValue("LayoutMode", float(L::ClampLayoutMode(LayoutMode)));
  Instance->SetScalarParameterValue("Stagger", L::ClampStagger(Stagger));
  Instance->SetScalarParameterValue("CutHeight", L::ClampCutHeight(CutHeight));
  if (ColorTexture) Instance->SetTextureParameterValue("GachColorMap", ColorTexture);

  const TWeakObjectPtr<AActor> Key(Actor);
  if (UMaterialInstanceDynamic* Previous = FindGachChieuMaterial(Actor)) CopyKeptValues(*Previous, *Instance);

  auto& Saved = Registry->SavedMaterials;
  const bool bNewEntry = Saved.find(Key) == Saved.end();
  std::vector<FDunivo2GachChieuMeshBackup>& Backups = Saved[Key];
  int32 Slots = 0;
  for (UPrimitiveComponent* Component : PrimitiveComponents(*Actor)) {
    const int32 Count = Component->GetNumMaterials();
    if (Count <= 0) continue;
    if (bNewEntry) {
      FDunivo2GachChieuMeshBackup Backup;
      Backup.Component = Component;
      for (int32 I = 0; I < Count; ++I) Backup.SlotMaterials.emplace_back(Component->GetMaterial(I));
      Backups.push_back(std::move(Backup));
    }
    for (int32 I = 0; I < Count; ++I) Component->SetMaterial(I, Instance);
    Slots += Count;
  }
  if (Slots > 0) {
    Registry->MaterialByActor[Key] = Instance;
    if (Registry->OnTileImagesReset) Registry->OnTileImagesReset(Actor);
  }
  return Slots;
}

UMaterialInstanceDynamic* FindGachChieuMaterial(const AActor* Actor) {
  const UDunivo2GachChieuRegistry* Registry = GachChieuRegistryOf(Actor);
  if (!Registry) return nullptr;
  const auto It = Registry->MaterialByActor.find(TWeakObjectPtr<AActor>(Actor));
  return It == Registry->MaterialByActor.end() ? nullptr : It->second.Get();
}

bool HasGachChieuMaterial(const AActor* Actor) { return FindGachChieuMaterial(Actor) != nullptr; }

// True means that an instance was found; the name is not checked against the material's
// parameters.
bool SetGachChieuScalarParameter(const AActor* Actor, const FName& Name, float Value) {
  UMaterialInstanceDynamic* Instance = FindGachChieuMaterial(Actor);
  if (!Instance) return false;
  Instance->SetScalarParameterValue(Name, Value);
  return true;
}

bool SetGachChieuVectorParameter(const AActor* Actor, const FName& Name, const FLinearColor& Value) {
  UMaterialInstanceDynamic* Instance = FindGachChieuMaterial(Actor);
  if (!Instance) return false;
  Instance->SetVectorParameterValue(Name, Value);
  return true;
}

bool SetGachChieuTextureParameter(const AActor* Actor, const FName& Name, UTexture* Texture) {
  UMaterialInstanceDynamic* Instance = FindGachChieuMaterial(Actor);
  if (!Instance || !Texture) return false;
  Instance->SetTextureParameterValue(Name, Texture);
  return true;
}

bool SetGachChieuReliefMap(const AActor* Actor, const FName& Parameter, UTexture* Texture) {
  const bool bBound = SetGachChieuTextureParameter(Actor, Parameter, Texture);
  // Runs after a failed bind too: a null Texture on a laid surface leaves the old map bound but
  // turns its flag off.
  SetGachChieuScalarParameter(Actor, "HasNormalMap", bBound ? 1.f : 0.f);
  return bBound;
}

void ClearGachChieuReliefMap(const AActor* Actor) { SetGachChieuScalarParameter(Actor, "HasNormalMap", 0.f); }

bool SetGachChieuColorMap(const AActor* Actor, UTexture* Texture) {
  return SetGachChieuTextureParameter(Actor, "GachColorMap", Texture);
}

bool SetGachChieuImageSetParameters(const AActor* Actor, UTexture* ColorTexture, int32 ImageCount, int32 SetMode,
                                    float Seed) {
  // Success proves that the actor has an instance, so the pointer fetched next needs no null
  // check.
  if (!SetGachChieuColorMap(Actor, ColorTexture)) return false;
  UMaterialInstanceDynamic* Instance = FindGachChieuMaterial(Actor);
  // Out-of-range input is pulled in, not rejected: mode 5 becomes 3, 12 images become 8, 0 images
  // become 1, and a NaN seed becomes 0.
  Instance->SetScalarParameterValue("SetMode", float(std::clamp(SetMode, 0, 3)));
  Instance->SetScalarParameterValue("SetCount", float(std::clamp(ImageCount, 1, 8)));
  Instance->SetScalarParameterValue("SetSeed", std::isfinite(Seed) ? Seed : 0.0f);
  Instance->SetScalarParameterValue("Rot2x2", 0.0f);
  return true;
}

UTexture* GetMaterialBaseColorTexture(UMaterialInterface* Material) {
  if (Material) {
    // The order is the priority. An engine texture does not end the search: if
    // TileBaseColorTexture holds one and ColorMap holds a project image, ColorMap wins.
    for (const char* Name : {"TileBaseColorTexture", "ColorMap", "BaseColorMap", "GachColorMap"}) {
      UTexture* Texture = nullptr;
      if (Material->GetTextureParameterValue(Name, Texture) && Texture &&
          !Str::StartsWith(Texture->GetPathName(), "/Engine/", true)) {
        return Texture;
      }
    }
  }
  return LoadObject<UTexture>(nullptr, DefaultTileTexturePath, /*bQuiet=*/true);
}

UTexture* LoadTileTextureByName(const FString& Text) {
  if (Text.empty() || Text == "-") return nullptr;
  FString Path;
  if (Text.find('/') == FString::npos) {
    Path = Printf("/Game/Dunivo2/Tiles/%s.%s", Text.c_str(), Text.c_str());
  } else {
    Path = Text;
    // Adds the object name that a full path needs: "/Game/A/Oak" becomes "/Game/A/Oak.Oak".
    if (Path.find('.') == FString::npos) Path += "." + Path.substr(Path.rfind('/') + 1);
  }
  if (UTexture* Texture = LoadObject<UTexture>(nullptr, Path, /*bQuiet=*/true)) return Texture;
  if (auto* Material = LoadObject<UMaterialInterface>(nullptr, Path, /*bQuiet=*/true)) {
    return GetMaterialBaseColorTexture(Material);
  }
  return nullptr;
}

int32 RestoreGachChieuOriginalMaterials(AActor* Actor) {
  UDunivo2GachChieuRegistry* Registry = GachChieuRegistryOf(Actor);
  if (!Registry) return 0;
  const TWeakObjectPtr<AActor> Key(Actor);
  auto& Saved = Registry->SavedMaterials;
  const auto It = Saved.find(Key);
  if (It == Saved.end()) return 0;
  int32 Restored = 0;
  for (const FDunivo2GachChieuMeshBackup& Backup : It->second) {
    UPrimitiveComponent* Component = Backup.Component.Get();
    if (!Component) continue;
    const int32 Slots = Component->GetNumMaterials();
    for (int32 I = 0; I < int32(Backup.SlotMaterials.size()) && I < Slots; ++I) {
      Component->SetMaterial(I, Backup.SlotMaterials[size_t(I)].Get());
      ++Restored;
    }
  }
  Saved.erase(It);
  Registry->MaterialByActor.erase(Key);
  if (Registry->OnTileImagesReset) Registry->OnTileImagesReset(Actor);
  return Restored;
}

bool ActorMatchesConsoleName(const AActor* Actor, const FString& Text) {
  if (!Actor) return false;
  if (Str::Contains(Actor->GetName(), Text, true)) return true;
  for (const FName& Tag : Actor->Tags) {
    if (Str::Contains(Tag, Text, true)) return true;
  }
  std::vector<UStaticMeshComponent*> Meshes;
  Actor->GetComponents(Meshes);
  for (const UStaticMeshComponent* Mesh : Meshes) {
    if (Mesh && Mesh->GetStaticMesh() && Str::Contains(Mesh->GetStaticMesh()->GetName(), Text, true)) return true;
  }
  return false;
}

// Text may be part of a name, so several actors can match; the first in the world's iteration
// order is taken.
AActor* FindActorByConsoleName(const UWorld* World, const FString& Text) {
  if (!World || Text.empty()) return nullptr;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (ActorMatchesConsoleName(*It, Text)) return *It;
  }
  return nullptr;
}
