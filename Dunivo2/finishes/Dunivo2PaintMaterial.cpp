#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"

#include <algorithm>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace {
// The floor of 1 cm keeps the reciprocal in CreateSonPaintMaterial finite: a repeat of 0 or less
// counts as 1, while 100 stays 100.
float RepeatCm(const FDunivo2PaintRecipe& Recipe) { return std::max(Recipe.PaintTextureRepeatCm, 1.f); }
}  // namespace

// The four scalars are copied unchanged; the preset flag affects only the normal map.
FDunivo2ResolvedPaintFinish ResolvePaintFinish(const FDunivo2BeMatSettings& Finish, bool bPresetFinish) {
  FDunivo2ResolvedPaintFinish R;
  R.Roughness = Finish.TileRoughness;
  R.Glossiness = Finish.TileGlossiness;
  R.Specular = Finish.TileSpecular;
  R.Metallic = Finish.TileMetallic;
  using P = EDunivo2BeMatFinishPreset;
  // In this branch the finish's own NormalTexture is ignored even when set. A chosen effect normal
  // therefore needs the flag off or the preset None.
  if (bPresetFinish && Finish.ActivePreset != P::None) {
    const bool bFlat = Finish.ActivePreset == P::MenBong || Finish.ActivePreset == P::BongKieng;
    R.NormalMap = bFlat ? LoadFlatNormalTexture() : LoadCeramicNormalTexture();
  } else {
    R.NormalMap = Finish.NormalTexture.Get();
  }
  return R;
}

bool SurfaceActorMatchesFilter(const AActor* Actor, uint8 SurfaceFilter) {
  if (!Actor) return false;
  switch (SurfaceFilter) {
    case EDunivo2SurfaceFilter::Walls: return IsWallSurfaceActor(Actor);
    case EDunivo2SurfaceFilter::Floors: return IsFloorSurfaceActor(Actor);
    default: return HasTagContaining(Actor, "Tuong") || HasTagContaining(Actor, "San");
  }
}

bool IsSonPaintInstance(const ADunivo2PlayerController* Controller, const UMaterialInterface* Material) {
  const auto* Instance = Cast<UMaterialInstanceDynamic>(Material);
  return Controller && Instance && Instance->GetOuter() == Controller;
}

UMaterialInstanceDynamic* CreateSonPaintMaterial(ADunivo2PlayerController* Controller, const FDunivo2PaintRecipe& Recipe,
                                                 bool bPresetFinish) {
  UMaterialInterface* Parent = Controller ? Controller->GetSonPaintMaterial() : nullptr;
  if (!Parent) Parent = LoadObject<UMaterialInterface>(nullptr, SonRuntimeMaterialPath, /*bQuiet=*/true);
  // The last attempt leaves out the quiet flag, so it is made only after the controller's material
  // and the quiet load have both failed.
  if (!Parent) Parent = LoadObject<UMaterialInterface>(nullptr, SonRuntimeMaterialPath);
  if (!Parent) return nullptr;
  UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, Controller);
  if (!Instance) return nullptr;

  UTexture2D* Image = nullptr;
  if (Recipe.ColorInput.Source == EDunivo2PaintColorSource::ImageTexture) {
    Image = Recipe.ColorInput.ImageTexture.Get();
    // A recipe set to image but holding none falls back to the image last chosen on the
    // controller. If that is null too, the solid colour is used.
    if (!Image && Controller) Image = Controller->SonPaintImageTexture.Get();
  }
  if (Image) {
    Instance->SetTextureParameterValue("TileBaseColorTexture", Image);
    // With an image the colour parameter is set to white, so the recipe's SolidColor plays no
    // part.
    Instance->SetVectorParameterValue("TileBaseColor", FLinearColor(1.f, 1.f, 1.f, 1.f));
  } else {
    // Without the engine's white square the material's white fallback shows.
    Instance->SetTextureParameterValue("TileBaseColorTexture",
                                       LoadObject<UTexture2D>(nullptr, WhiteSquareTexturePath, /*bQuiet=*/true));
    Instance->SetVectorParameterValue("TileBaseColor", Recipe.ColorInput.SolidColor);
  }
  // The parameter is repeats per centimetre: a repeat of 100 cm gives 0.01.
  Instance->SetScalarParameterValue("TilePaintWorldUvScale", 1.f / RepeatCm(Recipe));

  const FDunivo2ResolvedPaintFinish F = ResolvePaintFinish(Recipe.FinishSettings, bPresetFinish);
  Instance->SetScalarParameterValue("TileRoughness", F.Roughness);
  Instance->SetScalarParameterValue("TileGlossiness", F.Glossiness);
  Instance->SetScalarParameterValue("TileSpecular", F.Specular);
  Instance->SetScalarParameterValue("TileMetallic", F.Metallic);
  // Without a normal map the parameter is not set, so the instance keeps its parent's texture.
  if (F.NormalMap) Instance->SetTextureParameterValue("TileNormalTexture", F.NormalMap);
  return Instance;
}

// The first colour write doubles as the test for projected tiles: when it fails, the function
// returns false before it sets anything else.
bool ApplyPaintRecipeToGachChieu(AActor* Actor, const FDunivo2PaintRecipe& Recipe, bool bPresetFinish, bool bGrout) {
  const FDunivo2ResolvedPaintFinish F = ResolvePaintFinish(Recipe.FinishSettings, bPresetFinish);
  // Tiles take one combined roughness, whereas CreateSonPaintMaterial passes roughness and
  // glossiness as separate parameters.
  const float Roughness = ComputeEffectiveRoughness(F.Roughness, F.Glossiness);
  const FLinearColor& Color = Recipe.ColorInput.SolidColor;
  if (bGrout) {
    if (!SetGachChieuVectorParameter(Actor, "GroutColor", Color)) return false;
    SetGachChieuScalarParameter(Actor, "GroutRoughness", Roughness);
    return true;
  }
  if (!SetGachChieuVectorParameter(Actor, "PaintColor", Color)) return false;
  SetGachChieuScalarParameter(Actor, "PaintRoughness", Roughness);
  SetGachChieuScalarParameter(Actor, "PaintMetallic", F.Metallic);
  // Only the recipe's own image counts on projected tiles.
  UTexture2D* Image = Recipe.ColorInput.Source == EDunivo2PaintColorSource::ImageTexture
                          ? Recipe.ColorInput.ImageTexture.Get()
                          : nullptr;
  // The flag is written in both cases, so going from an image back to a colour switches off a
  // texture set by an earlier call.
  SetGachChieuScalarParameter(Actor, "PaintUseTexture", Image ? 1.f : 0.f);
  if (Image) {
    SetGachChieuTextureParameter(Actor, "PaintColorMap", Image);
    SetGachChieuScalarParameter(Actor, "PaintRepeatCm", RepeatCm(Recipe));
  }
  if (F.NormalMap) {
    SetGachChieuTextureParameter(Actor, "PaintNormalMap", F.NormalMap);
    SetGachChieuScalarParameter(Actor, "PaintNormalAmount", 1.f);
  } else {
    // Amount 0 cancels a normal map left by an earlier recipe; the map parameter itself is not
    // touched.
    SetGachChieuScalarParameter(Actor, "PaintNormalAmount", 0.f);
  }
  return true;
}
