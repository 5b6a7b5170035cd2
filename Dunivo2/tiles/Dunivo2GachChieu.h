#pragma once
// Projected tiles ("gach chieu"): one dynamic instance of the projected-tile material
// on every slot of a surface actor, the registries of the materials it replaced and of
// its live instance (kept by the surface's world), the setters other tools use, and the console-name lookup.
#include <functional>
#include <unordered_map>
#include <vector>

#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"
#include "engine/core/math/Math.h"
#include "engine/core/object/ObjectPtr.h"
#include "engine/world/WorldSubsystem.h"

class AActor;
class UWorld;
class UPrimitiveComponent;
class UMaterialInterface;
class UMaterialInstanceDynamic;
class UTexture;

inline constexpr const char* GachChieuMaterialPath = "/Game/Dunivo2/Materials/M_Gach_Projected.M_Gach_Projected";
inline constexpr const char* DefaultTileTexturePath = "/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic";

// Materials of one component from before the first lay. Held strongly, so that a
// surface gets its own materials back even when nothing else keeps them alive.
struct FDunivo2GachChieuMeshBackup {
  TWeakObjectPtr<UPrimitiveComponent> Component;
  std::vector<TObjectPtr<UMaterialInterface>> SlotMaterials;
};

using FDunivo2GachChieuSavedMaterials =
    std::unordered_map<TWeakObjectPtr<AActor>, std::vector<FDunivo2GachChieuMeshBackup>>;
using FDunivo2GachChieuMaterialByActor = std::unordered_map<TWeakObjectPtr<AActor>, TWeakObjectPtr<UMaterialInstanceDynamic>>;

// The projected-tile records of one world's surfaces.
class UDunivo2GachChieuRegistry : public UWorldSubsystem {
  D2_CLASS(UDunivo2GachChieuRegistry, UWorldSubsystem)
 public:
  UDunivo2GachChieuRegistry();
  ~UDunivo2GachChieuRegistry() override;
  FDunivo2GachChieuSavedMaterials SavedMaterials;
  FDunivo2GachChieuMaterialByActor MaterialByActor;
  // Called with a surface whose projected tiles were laid afresh or removed, so that the
  // record of the tile images it showed can be dropped (the image distribution is gone).
  std::function<void(AActor* Surface)> OnTileImagesReset;
};
// The registry of the owner's world; null without owner or world.
UDunivo2GachChieuRegistry* GachChieuRegistryOf(const UObject* Owner);

struct FDunivo2ProjectionFrame {
  FVector4 Origin{0, 0, 0, 1};
  FVector4 AxisU{1, 0, 0, 0};
  FVector4 AxisV{0, 0, 1, 0};
};
// Walls (taller than wide or deep) run U along their longer horizontal side and V up;
// floors run U along X and V along Y. The origin is the box's minimum corner.
FDunivo2ProjectionFrame ComputeProjectionFrame(const FBox& Bounds);
FDunivo2ProjectionFrame ComputeProjectionFrame(const AActor* Actor);

// Slots that took the new instance; 0 without actor, material, instance or slots.
// Sizes, grout, stagger and cut height are clamped to sane limits (non-finite values too).
int32 ApplyGachChieuToActor(AActor* Actor, const FVector2D& TileSize, float GroutWidth, int32 LayoutMode, float Stagger,
                            float CutHeight, UTexture* ColorTexture);

UMaterialInstanceDynamic* FindGachChieuMaterial(const AActor* Actor);
bool HasGachChieuMaterial(const AActor* Actor);
bool SetGachChieuScalarParameter(const AActor* Actor, const FName& Name, float Value);
bool SetGachChieuVectorParameter(const AActor* Actor, const FName& Name, const FLinearColor& Value);
bool SetGachChieuTextureParameter(const AActor* Actor, const FName& Name, UTexture* Texture);
bool SetGachChieuColorMap(const AActor* Actor, UTexture* Texture);
// The tile image's relief map: Texture into Parameter ("GachNormalMap" or "GachNormalAtlas") and
// "HasNormalMap" = 1 when it was bound, else 0 (the material then skips the relief entirely).
bool SetGachChieuReliefMap(const AActor* Actor, const FName& Parameter, UTexture* Texture);
// No relief map shown: "HasNormalMap" = 0.
void ClearGachChieuReliefMap(const AActor* Actor);
bool SetGachChieuImageSetParameters(const AActor* Actor, UTexture* ColorTexture, int32 ImageCount, int32 SetMode,
                                    float Seed);

// First non-engine texture of the usual colour parameters, else the default tile image.
UTexture* GetMaterialBaseColorTexture(UMaterialInterface* Material);
// "" or "-": none; a bare name: "/Game/Dunivo2/Tiles/<name>.<name>"; a path: that texture,
// or the colour texture of that material.
UTexture* LoadTileTextureByName(const FString& Text);

// Puts back the materials from before the first lay; the number of slots restored.
int32 RestoreGachChieuOriginalMaterials(AActor* Actor);

bool ActorMatchesConsoleName(const AActor* Actor, const FString& Text);
AActor* FindActorByConsoleName(const UWorld* World, const FString& Text);
