#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GachChieuSavedValues.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2TileImageReplace.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

namespace {
constexpr int32 MaxRowSlots = 8;

// Missing normal and roughness maps are derived from the colour image.
const bool GDerivedMapsInstalled = [] {
  FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
  // The same map the tile-image operations made for this colour image, when they made one.
  Seams.GenerateNormalMap = [](ADunivo2PlayerController& Controller, UTexture2D* Color) {
    return Dunivo2TileImages::GetGeneratedNormalMap(&Controller, Color);
  };
  Seams.GenerateRoughnessMap = [](ADunivo2PlayerController&, UTexture2D* Color) {
    return Dunivo2ImageAdjust::GenerateRoughnessMapFromTexture(Color);
  };
  return true;
}();

struct FKeptImage {
  UTexture2D* Color = nullptr;
  UTexture2D* Normal = nullptr;
  UTexture2D* Rough = nullptr;
  bool bOwnNormal = false;  // Normal was saved with the image, not derived
  FString ColorKey;
};


bool HasPixelsInMemory(const UTexture2D* Texture) {
  const FTexturePlatformData* Data = Texture->GetPlatformData();
  return Data && !Data->Mips.empty() && !Data->Mips[0].BulkData.GetBytes().empty();
}

// A normal or roughness map made from the colour image, cached under its derived key.
UTexture2D* DeriveMap(ADunivo2PlayerController& Controller, const FString& ColorKey, UTexture2D* Color,
                      const char* Suffix,
                      const std::function<UTexture2D*(ADunivo2PlayerController&, UTexture2D*)>& Generate) {
  FDunivo2TextureCaches& Caches = Controller.TextureCaches;
  const FString Key = ColorKey.empty() ? Printf("ptr%p|%s", static_cast<const void*>(Color), Suffix)
                                       : Printf("%s|%s", ColorKey.c_str(), Suffix);
  FDunivo2TextureKeyCounters& Counters = Dunivo2TextureKeyCounters();
  if (auto* Cached = Cast<UTexture2D>(Caches.FindTexture(Key))) {
    ++Counters.DerivedMapCacheHits;
    return Cached;
  }
  if (!Generate || !HasPixelsInMemory(Color)) return nullptr;
  const double Start = FPlatformTime::RealSeconds();
  UTexture2D* Made = Generate(Controller, Color);
  Counters.DerivedMapMs += (FPlatformTime::RealSeconds() - Start) * 1000.0;
  if (!Made) return nullptr;
  ++Counters.DerivedMaps;
  Caches.TextureByKey[Key] = Made;
  return Made;
}

UTexture2D* BuildAtlas(ADunivo2PlayerController& Controller, const std::function<UTexture2D*(
                           ADunivo2PlayerController&, const std::vector<UTexture2D*>&, int32)>& Build,
                       const std::vector<UTexture2D*>& Images, int32 AtlasSize) {
  if (!Build) return nullptr;
  ++Dunivo2ApplyTimings().AtlasBuilds;
  return Build(Controller, Images, AtlasSize);
}

// A surface saved as laid: one packaged colour image (the user's own are keyed by their
// bytes) without maps of its own.
bool ShowsLaidImage(const FDunivo2SaveGachChieuSurface& Surface) {
  if (Surface.SetMode != 0 || Surface.Entries.size() != 1) return false;
  const FDunivo2SaveGachChieuEntry& Entry = Surface.Entries.front();
  return Dunivo2TextureKeys::IsAssetKey(Entry.TextureKey) && Entry.NormalKey.empty() && Entry.RoughKey.empty();
}

// What a saved surface shows: its images (maps resolved by key or derived) and, for
// image sets and multi-face images, the atlases built from them.
struct FSurfaceImages {
  std::vector<FKeptImage> Kept;
  bool bLaidImage = false;  // the packaged image laying binds, no image of the user's
  int32 Rows[MaxRowSlots] = {1, 1, 1, 1, 1, 1, 1, 1};
  bool bAnyNormal = false;
  UTexture2D* ColorAtlas = nullptr;
  UTexture2D* NormalAtlas = nullptr;
  UTexture2D* RoughnessAtlas = nullptr;
};

FSurfaceImages ResolveSurfaceImages(ADunivo2PlayerController& Controller, const FDunivo2SaveGachChieuSurface& Surface,
                                    const FDunivo2AssetMap& Assets) {
  FDunivo2TextureCaches& Caches = Controller.TextureCaches;
  const FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
  FSurfaceImages Out;
  Out.bLaidImage = ShowsLaidImage(Surface);
  for (const FDunivo2SaveGachChieuEntry& Entry : Surface.Entries) {
    FKeptImage Image;
    Image.Color = Dunivo2TextureKeys::ResolveTextureKey(Caches, Entry.TextureKey, Assets, false);
    if (!Image.Color) continue;
    Image.Normal = Dunivo2TextureKeys::ResolveTextureKey(Caches, Entry.NormalKey, Assets, true);
    Image.Rough = Dunivo2TextureKeys::ResolveTextureKey(Caches, Entry.RoughKey, Assets, true);
    if (Out.Kept.size() < MaxRowSlots) Out.Rows[Out.Kept.size()] = Entry.RowCount < 1 ? 1 : Entry.RowCount;
    if (!Image.Rough && !Out.bLaidImage) Image.Rough = DeriveMap(Controller, Entry.TextureKey, Image.Color, "autorough", Seams.GenerateRoughnessMap);
    Image.bOwnNormal = Image.Normal != nullptr;
    Image.ColorKey = Entry.TextureKey;
    Out.bAnyNormal = Out.bAnyNormal || Image.bOwnNormal;
    Out.Kept.push_back(Image);
  }
  // A map is derived only where relief shows: beside a map of the user's, or at a saved strength.
  // The tiles as laid never had derived maps, whatever strength the material holds.
  if (Out.bAnyNormal || (Surface.KhuonChayAmount > 0.f && !Out.bLaidImage)) {
    for (FKeptImage& Image : Out.Kept) {
      if (!Image.Normal) Image.Normal = DeriveMap(Controller, Image.ColorKey, Image.Color, "autonormal", Seams.GenerateNormalMap);
      Out.bAnyNormal = Out.bAnyNormal || Image.Normal;
    }
  }
  if (Out.Kept.empty() || Surface.SetMode == 0) return Out;
  const int32 AtlasSize = Dunivo2TileImages::GetAtlasRequestedSize(Controller.CurrentQualityTier);
  std::vector<UTexture2D*> Colors, Normals, Roughs;
  for (const FKeptImage& K : Out.Kept) {
    Colors.push_back(K.Color);
    Normals.push_back(K.Normal);
    Roughs.push_back(K.Rough);
  }
  Out.ColorAtlas = BuildAtlas(Controller, Seams.BuildColorAtlas, Colors, AtlasSize);
  if (Out.bAnyNormal) Out.NormalAtlas = BuildAtlas(Controller, Seams.BuildNormalAtlas, Normals, AtlasSize);
  Out.RoughnessAtlas = BuildAtlas(Controller, Seams.BuildRoughnessAtlas, Roughs, AtlasSize);
  return Out;
}

void SetImageParameters(AActor* Actor, const FDunivo2SaveGachChieuSurface& S, const FSurfaceImages& Images) {
  const std::vector<FKeptImage>& Kept = Images.Kept;
  const int32(&Rows)[MaxRowSlots] = Images.Rows;
  UTexture2D* Roughness = nullptr;
  if (S.SetMode != 0) {
    SetGachChieuImageSetParameters(Actor, Images.ColorAtlas, static_cast<int32>(Kept.size()), S.SetMode, S.SetSeed);
    SetGachChieuVectorParameter(Actor, "SetRowsA", FLinearColor(float(Rows[0]), float(Rows[1]), float(Rows[2]), float(Rows[3])));
    SetGachChieuVectorParameter(Actor, "SetRowsB", FLinearColor(float(Rows[4]), float(Rows[5]), float(Rows[6]), float(Rows[7])));
    if (Images.bAnyNormal) {
      SetGachChieuReliefMap(Actor, "GachNormalAtlas", Images.NormalAtlas);
      SetGachChieuScalarParameter(Actor, "NormalIsAtlas", 1.f);
      SetGachChieuScalarParameter(Actor, "NormalAmount", S.KhuonChayAmount);
    } else {
      ClearGachChieuReliefMap(Actor);
      SetGachChieuScalarParameter(Actor, "NormalAmount", 0.f);
    }
    Roughness = Images.RoughnessAtlas;
  } else {
    SetGachChieuScalarParameter(Actor, "SetMode", 0.f);
    SetGachChieuScalarParameter(Actor, "Rot2x2", S.bRot2x2 ? 1.f : 0.f);
    SetGachChieuScalarParameter(Actor, "NormalIsAtlas", 0.f);
    if (Kept[0].Normal) {
      SetGachChieuReliefMap(Actor, "GachNormalMap", Kept[0].Normal);
      SetGachChieuScalarParameter(Actor, "NormalAmount", S.KhuonChayAmount);
    } else {
      ClearGachChieuReliefMap(Actor);
      // Laid tiles keep their strength (unseen without a relief map), so saving again gives the same file.
      SetGachChieuScalarParameter(Actor, "NormalAmount", Images.bLaidImage ? S.KhuonChayAmount : 0.f);
    }
    Roughness = Kept[0].Rough;
  }
  if (Roughness) SetGachChieuTextureParameter(Actor, "GachRoughnessMap", Roughness);
}

void SetMaterialValues(ADunivo2PlayerController& Controller, AActor* Actor, const FDunivo2SaveGachChieuSurface& S,
                       const FDunivo2AssetMap& Assets) {
  for (const auto& [Name, Field] : Dunivo2GachChieuSavedValues::Scalars) SetGachChieuScalarParameter(Actor, Name, S.*Field);
  for (const auto& [Name, Field] : Dunivo2GachChieuSavedValues::Colours) SetGachChieuVectorParameter(Actor, Name, S.*Field);
  if (const auto& LoadNormal = Dunivo2SnapshotSeams().LoadCeramicNormalTexture; S.MenNormalAmount > 0.f && LoadNormal) {
    if (UTexture2D* MenNormal = LoadNormal()) SetGachChieuTextureParameter(Actor, "MenNormalMap", MenNormal);
  }
  FDunivo2TextureCaches& Caches = Controller.TextureCaches;
  if (UTexture2D* PaintMap = Dunivo2TextureKeys::ResolveTextureKey(Caches, S.PaintTextureKey, Assets, false)) {
    SetGachChieuTextureParameter(Actor, "PaintColorMap", PaintMap);
  }
  if (UTexture2D* PaintNormal = Dunivo2TextureKeys::ResolveTextureKey(Caches, S.PaintNormalKey, Assets, true)) {
    SetGachChieuTextureParameter(Actor, "PaintNormalMap", PaintNormal);
    SetGachChieuScalarParameter(Actor, "PaintNormalAmount", 1.f);
  }
}

void RunDeferredHistoryReset(ADunivo2PlayerController& Controller) {
  if (!Controller.bDeferredHistoryReset) return;
  Controller.bDeferredHistoryReset = false;
  if (auto* Undo = FindUndoService(&Controller)) {
    Undo->ResetHistory(&Controller, Controller.DeferredHistoryLabel);
  }
  Controller.DeferredHistoryLabel.clear();
  Controller.RefreshHistoryWidget();
}
}  // namespace

bool ApplyGachChieuSurfaceState(ADunivo2PlayerController* Controller, UWorld* World,
                                const FDunivo2SaveGachChieuSurface& Surface, const FDunivo2AssetMap& Assets) {
  if (!Controller) return false;
  AActor* Actor = FindSurfaceOrNamedActor(World, Surface.SurfaceTag, Surface.SourceActorName);
  if (!Actor) return false;
  const FSurfaceImages Images = ResolveSurfaceImages(*Controller, Surface, Assets);
  const std::vector<FKeptImage>& Kept = Images.Kept;
  if (Kept.empty()) return false;

  const FDunivo2TileLayoutChoice Layout = ChooseTileLayout(Surface.BuildSettings);
  const double LayStart = FPlatformTime::RealSeconds();
  const FDunivo2KichThuocSettings& Build = Surface.BuildSettings;
  const int32 Slots = ApplyGachChieuToActor(Actor, Build.TileSize, Build.Spacing, Layout.Mode, Layout.Stagger,
                                            Build.MaxSurfaceHeight, Kept[0].Color);
  Dunivo2ApplyTimings().ApplyGachChieuMs += (FPlatformTime::RealSeconds() - LayStart) * 1000.0;
  if (Slots < 1) return false;
  Controller->GachChieuBuildSettingsByActor[Actor->GetName()] = Build;

  SetImageParameters(Actor, Surface, Images);
  SetMaterialValues(*Controller, Actor, Surface, Assets);

  // Laid tiles have no replaced image to record (laying above already dropped any record).
  if (Images.bLaidImage) return true;
  FDunivo2GachChieuAppliedTexState& Applied = Controller->AppliedGachChieuTexByActor[Actor->GetName()];
  Applied.SetMode = Surface.SetMode;
  Applied.SetSeed = Surface.SetSeed;
  Applied.bRot2x2 = Surface.bRot2x2;
  Applied.Entries.clear();
  for (size_t I = 0; I < Kept.size(); ++I) {
    FDunivo2TileTextureSetEntry Entry;
    Entry.Texture = Kept[I].Color;
    Entry.RoughnessTexture = Kept[I].Rough;
    Entry.NormalTexture = Kept[I].bOwnNormal ? Kept[I].Normal : nullptr;
    Entry.RowCount = I < MaxRowSlots ? Images.Rows[I] : 1;
    Applied.Entries.push_back(std::move(Entry));
  }
  return true;
}

std::vector<UTexture*> PrepareGachChieuSurfaceImages(ADunivo2PlayerController* Controller,
                                                    const FDunivo2SaveGachChieuSurface& Surface,
                                                    const FDunivo2AssetMap& Assets) {
  std::vector<UTexture*> Made;
  if (!Controller) return Made;
  const FSurfaceImages Images = ResolveSurfaceImages(*Controller, Surface, Assets);
  for (const FKeptImage& K : Images.Kept) Made.insert(Made.end(), {K.Color, K.Normal, K.Rough});
  Made.insert(Made.end(), {Images.ColorAtlas, Images.NormalAtlas, Images.RoughnessAtlas});
  std::erase(Made, nullptr);
  return Made;
}

void SchedulePendingGachChieuSurfaces(ADunivo2PlayerController* Controller) {
  if (!Controller || Controller->PendingGachChieuTicker.IsValid() || Controller->PendingGachChieuSurfaces.empty()) return;
  Controller->PendingGachChieuTicker = FTSTicker::GetCoreTicker().AddTicker(
      [Weak = TWeakObjectPtr<ADunivo2PlayerController>(Controller)](float) {
        ADunivo2PlayerController* Owner = Weak.Get();
        if (!Owner) return false;
        UWorld* World = Owner->GetWorld();
        if (!World || Owner->PendingGachChieuSurfaces.empty()) {
          Owner->PendingGachChieuSurfaces.clear();
          Owner->PendingGachChieuTicker.Reset();
          RunDeferredHistoryReset(*Owner);
          return false;
        }
        const FDunivo2SaveGachChieuSurface Next = std::move(Owner->PendingGachChieuSurfaces.front());
        Owner->PendingGachChieuSurfaces.erase(Owner->PendingGachChieuSurfaces.begin());
        const FDunivo2AssetMap Images = Owner->TextureCaches.ImageBytesByKey;
        ApplyGachChieuSurfaceState(Owner, World, Next, Images);
        return true;
      });
}

void FlushPendingGachChieuSurfaces(ADunivo2PlayerController* Controller) {
  if (!Controller || Controller->PendingGachChieuSurfaces.empty()) return;
  const std::vector<FDunivo2SaveGachChieuSurface> Surfaces = std::move(Controller->PendingGachChieuSurfaces);
  Controller->PendingGachChieuSurfaces.clear();
  const FDunivo2AssetMap Images = Controller->TextureCaches.ImageBytesByKey;
  for (const FDunivo2SaveGachChieuSurface& Surface : Surfaces) {
    ApplyGachChieuSurfaceState(Controller, Controller->GetWorld(), Surface, Images);
  }
  RunDeferredHistoryReset(*Controller);
}
