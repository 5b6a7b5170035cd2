#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"

namespace Dunivo2Render {
namespace {
// Layout parameters copied from a projected tile to its ID material, so that the ID pattern
// follows the same tile layout. A name the tile does not declare keeps the ID material's own
// value.
const char* const ProjectedTileVectors[] = {"TileOrigin", "TileAxisU", "TileAxisV", "SetRowsA", "SetRowsB"};
const char* const ProjectedTileScalars[] = {"TileSizeU", "TileSizeV", "GroutWidth", "LayoutMode", "Stagger",
                                            "CutHeight", "AutoBoxProj", "SetMode",    "SetCount",   "SetSeed"};

// Must recognise the same parent as MaterialIdKey, because the paint colour is looked up under the
// key that function returns for it.
bool IsProjectedTile(const UMaterialInterface* Material) {
  const auto* Dynamic = Cast<UMaterialInstanceDynamic>(Material);
  const UMaterialInterface* Parent = Dynamic ? Dynamic->Parent.Get() : nullptr;
  return Parent && Str::EqualsIgnoreCase(Parent->GetName(), "M_Gach_Projected");
}

// The caches of one apply.
struct FMaterialIdPass {
  UWorld* World = nullptr;
  UMaterial* Base = nullptr;
  std::map<FString, FLinearColor> Colours;
  // Shared by slots with the same key. Masked materials stay out of it, as their instances carry
  // mask settings of their own.
  std::map<FString, UMaterialInstanceDynamic*> FlatByKey;
  // First layer number given to each tile colour map. Tiles without a map share the entry of the
  // null texture.
  std::map<const UTexture*, int32> LayerBaseByColorMap;
  int32 LayerCounter = 0;

  FLinearColor ColourOf(const FString& Key) const {
    auto It = Colours.find(Key);
    return It != Colours.end() ? It->second : FLinearColor::Black;
  }

  UMaterialInstanceDynamic* MakeFlat(const FLinearColor& Colour) {
    UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Base, World);
    Mid->SetVectorParameterValue(Dunivo2Names::IDColor, Colour);
    return Mid;
  }

  // Returns null when the projected-tile asset does not load, and IdMaterialFor then falls back to
  // a flat colour.
  UMaterialInterface* ProjectedTileIdMaterial(const UMaterialInterface* Tile) {
    auto* Parent = LoadObject<UMaterial>(nullptr, MaterialIdProjectedTilePath, true);
    if (!Parent) return nullptr;
    UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Parent, World);
    for (const char* Name : ProjectedTileVectors) {
      FLinearColor Value;
      if (Tile->GetVectorParameterValue(Name, Value)) Mid->SetVectorParameterValue(Name, Value);
    }
    for (const char* Name : ProjectedTileScalars) {
      float Value = 0.f;
      if (Tile->GetScalarParameterValue(Name, Value)) Mid->SetScalarParameterValue(Name, Value);
    }
    Mid->SetVectorParameterValue("PaintIdColor", ColourOf("gachson"));
    float SetMode = 0.f, SetCount = 1.f;
    Tile->GetScalarParameterValue("SetMode", SetMode);
    Tile->GetScalarParameterValue("SetCount", SetCount);
    // A tile set takes one layer per image, with SetCount rounded and held to 1..8. Without set
    // mode the tile takes a single layer.
    const int32 Span = SetMode > 0.5f ? std::clamp(int32(std::lround(SetCount)), 1, 8) : 1;
    UTexture* ColorMap = nullptr;
    Tile->GetTextureParameterValue("GachColorMap", ColorMap);
    // Tiles with the same colour map reuse its base, and the counter moves only for a new map. If
    // the first map has a set of 3 it gets base 0 and the next map gets base 3.
    auto [It, bNew] = LayerBaseByColorMap.emplace(ColorMap, LayerCounter);
    if (bNew) LayerCounter += Span;
    Mid->SetScalarParameterValue("IdLayerBase", float(It->second));
    return Mid;
  }

  UMaterialInterface* FlatIdMaterial(const UMaterialInterface* Material, const FString& Key) {
    UTexture* Mask = nullptr;
    // A masked material needs its mask and mask placement copied over, or the ID colour would
    // ignore the mask. The instance is made per slot because these values can differ under one
    // key.
    if (Material && Material->GetTextureParameterValue(Dunivo2Names::TileMaskTexture, Mask) && Mask) {
      UMaterialInstanceDynamic* Mid = MakeFlat(ColourOf(Key));
      Mid->SetTextureParameterValue(Dunivo2Names::TileMaskTexture, Mask);
      for (const FName& Name : {Dunivo2Names::TileMaskOrigin, Dunivo2Names::TileMaskAxisU, Dunivo2Names::TileMaskAxisV,
                                Dunivo2Names::TileMaskSize}) {
        FLinearColor Value;
        if (Material->GetVectorParameterValue(Name, Value)) Mid->SetVectorParameterValue(Name, Value);
      }
      for (const FName& Name : {Dunivo2Names::TileMaskSizeU, Dunivo2Names::TileMaskSizeV}) {
        float Value = 0.f;
        if (Material->GetScalarParameterValue(Name, Value)) Mid->SetScalarParameterValue(Name, Value);
      }
      return Mid;
    }
    // The reference points into the map, so filling it here also stores the instance for later
    // slots with this key.
    UMaterialInstanceDynamic*& Cached = FlatByKey[Key];
    if (!Cached) Cached = MakeFlat(ColourOf(Key));
    return Cached;
  }

  UMaterialInterface* IdMaterialFor(const UMaterialInterface* Material) {
    if (IsProjectedTile(Material)) {
      if (UMaterialInterface* Tile = ProjectedTileIdMaterial(Material)) return Tile;
    }
    return FlatIdMaterial(Material, MaterialIdKey(Material).Key);
  }
};
}  // namespace

UMaterial* LoadMaterialIdBaseMaterial() { return LoadObject<UMaterial>(nullptr, MaterialIdBaseMaterialPath, true); }

// A missing renderer or a failed compile still returns the material, and a compile error is only
// logged. Null means that the asset did not load.
UMaterial* PrepareMaterialIdMaterial() {
  UMaterial* Base = LoadMaterialIdBaseMaterial();
  if (!Base) return nullptr;
  // Shaders compile on the calling thread, so the material is ready on return.
  FString Error;
  if (FSceneRenderer* Renderer = MoviePipeline::AcquireRenderer(Error)) {
    if (!Renderer->CompileMaterial(Base, Error)) D2_LOG(LogDunivo2Render, Warning, "Material ID shader: %s", Error.c_str());
  }
  return Base;
}

bool ApplyMaterialIdOverrides(FDunivo2RenderState& S, UWorld* World) {
  if (!World) return false;
  if (!S.MaterialIdOverrides.empty()) RestoreMaterialIdOverrides(S);
  FMaterialIdPass Pass;
  Pass.World = World;
  Pass.Base = LoadMaterialIdBaseMaterial();
  if (!Pass.Base) return false;
  // Level streaming completes at load here, so nothing is pending.
  Pass.Colours = AssignMaterialIdColours(S, World);

  bool bAny = false;
  for (UPrimitiveComponent* Component : GatherMaterialIdComponents(World)) {
    FDunivo2MaterialIdOverride Entry;
    Entry.Component = Component;
    const int32 Slots = Component->GetNumMaterials();
    for (int32 Slot = 0; Slot < Slots; ++Slot) Entry.Materials.emplace_back(Component->GetMaterial(Slot));
    for (int32 Slot = 0; Slot < Slots; ++Slot) Component->SetMaterial(Slot, Pass.IdMaterialFor(Entry.Materials[size_t(Slot)].Get()));
    Component->MarkRenderStateDirty();
    S.MaterialIdOverrides.push_back(std::move(Entry));
    bAny = true;
  }
  AppendMaterialIdLayerLegend(S, Pass.LayerCounter);
  // Shaders of the new instances compile when the next frame draws them; scene updates are immediate.
  return bAny;
}
}  // namespace Dunivo2Render
