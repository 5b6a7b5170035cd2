// Glaze on the projected tiles of the apply scope.
#include <set>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "engine/core/StringUtil.h"
#include "engine/render/Texture.h"
#include "engine/world/World.h"

namespace {
// The glaze of one surface; false when it has no projected-tile material.
bool ApplyGlazeToSurface(const AActor* Actor, const FDunivo2BeMatSettings& S, bool bCustomTab, float Roughness) {
  // The first write doubles as the test: a surface that refuses it gets no further parameters and
  // is not counted.
  if (!SetGachChieuScalarParameter(Actor, "TileRoughness", Roughness)) return false;
  SetGachChieuScalarParameter(Actor, "TileMetallic", S.TileMetallic);
  SetGachChieuScalarParameter(Actor, "TileSpecular", S.TileSpecular);
  if (bCustomTab) return true;  // the custom tab keeps the earlier glaze parameters
  const FDunivo2GlazeParameters G = GetGlazeParameters(S.ActivePreset, S.TileBody);
  SetGachChieuScalarParameter(Actor, "MenClearCoat", G.MenClearCoat);
  SetGachChieuScalarParameter(Actor, "MenClearCoatRough", G.MenClearCoatRough);
  SetGachChieuScalarParameter(Actor, "MenGlint", G.MenGlint);
  SetGachChieuScalarParameter(Actor, "MenNormalScale", G.MenNormalScale);
  SetGachChieuScalarParameter(Actor, "MenNormalAmount", G.MenNormalAmount);
  // The normal map matters only when its amount is above zero, so MenBong on porcelain, with 0,
  // skips the load. If the texture cannot be loaded, the surface keeps its present map and still
  // counts as glazed.
  if (G.MenNormalAmount > 0.f) {
    if (UTexture2D* Normal = LoadCeramicNormalTexture()) SetGachChieuTextureParameter(Actor, "MenNormalMap", Normal);
  }
  return true;
}
}  // namespace

bool ADunivo2PlayerController::ApplyBeMatToScope(const FDunivo2BeMatSettings& Settings, bool bCustomTab,
                                                 EDunivo2BeMatSurfaceFilter SurfaceFilter,
                                                 EDunivo2BeMatApplyScope TargetMode, FString& OutStatus) {
  // Remembered before any check, so the panel's choices persist even when nothing can be applied.
  ActiveBeMatSettings = Settings;
  BeMatSurfaceFilter = SurfaceFilter;
  BeMatTargetMode = TargetMode;

  if (TargetMode == EDunivo2BeMatApplyScope::SelectedTiles) {
    // Projected tiles carry their glaze per surface, so single tiles take none.
    OutStatus = SelectedTileInstances.empty() ? "Chưa chọn viên gạch" : "Không có viên gạch phù hợp bộ lọc";
    return false;
  }
  // Ignores case, so a scope name matches an actor name that differs only in capitals.
  std::set<FString, FCaseInsensitiveLess> Scope;
  if (!CopyApplyScope(Scope)) {
    OutStatus = "Chọn vùng: click gạch hoặc chọn tường/sàn trong WB_KichThuoc trước khi áp dụng";
    return false;
  }
  UWorld* World = GetWorld();
  if (!World) {
    OutStatus = "Không có world";
    return false;
  }

  // Computed once for all surfaces. Settings keeps the separate roughness and glossiness, and
  // those are what gets recorded below.
  const float Roughness = ComputeEffectiveRoughness(Settings.TileRoughness, Settings.TileGlossiness);
  int32 Count = 0;
  for (TActorIterator<AActor> It(World); It; ++It) {
    // The scope test comes first, so actors outside it are never written to.
    if (Scope.count((*It)->GetName()) && ApplyGlazeToSurface(*It, Settings, bCustomTab, Roughness)) ++Count;
  }
  if (Count == 0) {
    OutStatus = "Không có gạch đã ốp trong phạm vi";
    return false;
  }

  OutStatus = Printf("Đã áp men lên %d bề mặt gạch chiếu", Count);
  const EDunivo2BeMatPanelTab Tab = bCustomTab ? EDunivo2BeMatPanelTab::Custom : EDunivo2BeMatPanelTab::DefaultFinish;
  // The assignment covers each name in the scope, not just the surfaces counted above. The tab is
  // kept with it because ActivePreset alone does not tell whether the glaze parameters were
  // written.
  for (const FString& Name : Scope) SurfaceBeMatAssignments[Name] = FDunivo2BeMatAssignment{Settings, Tab};
  // Reached only after at least one surface changed, so a failed attempt does not mark the design
  // as modified.
  MarkDesignDirty("Đổi bề mặt");
  return true;
}
