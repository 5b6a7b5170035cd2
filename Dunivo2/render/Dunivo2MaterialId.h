#pragma once
// Material ID pass: every primitive of a world drawn in one flat colour per material
// identity, the replaced materials put back afterwards, and a legend of the colours.
#include <array>
#include <map>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/object/Object.h"

class UWorld;
class UMaterial;
class UMaterialInterface;
class UPrimitiveComponent;
struct FDunivo2RenderState;

struct FDunivo2MaterialIdKey {
  FString Key;
  FString Label;
};

struct FDunivo2MaterialIdLegendEntry {
  FString Label;
  FLinearColor Colour;
};

namespace Dunivo2Render {
inline constexpr const char* MaterialIdBaseMaterialPath = "/Game/Dunivo2/Render/M_MaterialID.M_MaterialID";
inline constexpr const char* MaterialIdProjectedTilePath =
    "/Game/Dunivo2/Render/M_MaterialID_GachChieu.M_MaterialID_GachChieu";

// Registered primitive components with material slots of every actor the pass touches
// (not being destroyed, not tagged "RoomPlanPreview").
std::vector<UPrimitiveComponent*> GatherMaterialIdComponents(const UWorld* World);

FDunivo2MaterialIdKey MaterialIdKey(const UMaterialInterface* Material);
// Keys sorted ignoring case; the first label seen for a key wins.
std::vector<FString> CollectMaterialIdKeys(const UWorld* World, std::map<FString, FString>& OutLabels);
// Well separated 8-bit colours; the first entries do not depend on Count.
std::vector<FColor> BuildMaterialIdPalette(int32 Count);
std::array<float, 3> ColourToLab(const FColor& Colour);
// Key -> linear colour; rebuilds the legend of the render state S.
std::map<FString, FLinearColor> AssignMaterialIdColours(FDunivo2RenderState& S, const UWorld* World);
// Colour of tile image layer Layer (0-based) of the projected-tile ID material
// (mirrors MaterialIdLayerColor in Shaders/MaterialIdColor.glsl).
FLinearColor MaterialIdLayerColour(int32 Layer);

const std::vector<FDunivo2MaterialIdLegendEntry>& GetMaterialIdLegend(const FDunivo2RenderState& S);
// Appends "Gach anh 1".."Gach anh <LayerCount>" with the tile image layer colours.
void AppendMaterialIdLayerLegend(FDunivo2RenderState& S, int32 LayerCount);
// <Folder>/<Name>_Legend.txt and <Name>_Legend.png; nothing when the legend is empty.
// False when a file could not be written.
bool WriteMaterialIdLegend(const FDunivo2RenderState& S, const FString& Folder, const FString& Name);

UMaterial* LoadMaterialIdBaseMaterial();
// Loads the base ID material and compiles its shader; none when it does not load.
UMaterial* PrepareMaterialIdMaterial();
// True when at least one component was overridden; the replaced materials are kept in S.
// RestoreMaterialIdOverrides puts them back.
bool ApplyMaterialIdOverrides(FDunivo2RenderState& S, UWorld* World);
}  // namespace Dunivo2Render
