#pragma once
// Paint and grout from a paint recipe: the finish a recipe resolves to, the runtime
// paint material instance of ordinary surfaces, and the paint and grout parameters
// of projected tiles.
#include "Dunivo2/finishes/Dunivo2PaintTypes.h"

class AActor;
class ADunivo2PlayerController;
class UMaterialInstanceDynamic;
class UMaterialInterface;

inline constexpr const char* SonRuntimeMaterialPath = "/Game/Dunivo2/Materials/M_Son_Runtime.M_Son_Runtime";
inline constexpr const char* WhiteSquareTexturePath = "/Engine/EngineResources/WhiteSquareTexture.WhiteSquareTexture";

struct FDunivo2ResolvedPaintFinish {
  float Roughness = 1.f;
  float Glossiness = 0.f;
  float Specular = 0.5f;
  float Metallic = 0.f;
  UTexture2D* NormalMap = nullptr;
};

// With bPresetFinish and a preset: MenBong/BongKieng the flat normal, MenMatt/MenSugar the ceramic normal;
// otherwise the finish's own normal texture.
FDunivo2ResolvedPaintFinish ResolvePaintFinish(const FDunivo2BeMatSettings& Finish, bool bPresetFinish);
// EDunivo2SurfaceFilter: Walls "Tuong", Floors "San" without "Tuong", other values either; null never matches.
bool SurfaceActorMatchesFilter(const AActor* Actor, uint8 SurfaceFilter);
// A paint instance of the controller's paint material for the recipe; null without the material.
UMaterialInstanceDynamic* CreateSonPaintMaterial(ADunivo2PlayerController* Controller, const FDunivo2PaintRecipe& Recipe,
                                                 bool bPresetFinish);
// True for an instance that CreateSonPaintMaterial made for this controller.
bool IsSonPaintInstance(const ADunivo2PlayerController* Controller, const UMaterialInterface* Material);
// Grout colour or paint on the actor's projected tiles; false when it has none.
bool ApplyPaintRecipeToGachChieu(AActor* Actor, const FDunivo2PaintRecipe& Recipe, bool bPresetFinish, bool bGrout);
