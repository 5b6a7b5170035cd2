// The controller's side of projected tiles: laying and removing them on the selected
// regions, and dropping a surface's tile-image record when its tiles are laid afresh
// or removed.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GachChieuRegions.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/tiles/Dunivo2TileImageReplace.h"
#include "engine/world/Actor.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"

void ADunivo2PlayerController::InstallGachChieuTileImagesResetHook() {
  UDunivo2GachChieuRegistry* Registry = GachChieuRegistryOf(this);
  if (!Registry) return;
  Registry->OnTileImagesReset = [Weak = TWeakObjectPtr<ADunivo2PlayerController>(this)](AActor* Surface) {
    if (ADunivo2PlayerController* Owner = Weak.Get()) Dunivo2TileImages::DropReplacedTileImages(*Owner, Surface);
  };
}

bool ADunivo2PlayerController::LayGachChieuOnSelectedRegions(const FDunivo2KichThuocSettings& Settings,
                                                              FString& OutStatus) {
  // The lambda may capture this because the callee uses it during the call and does not store it.
  const FDunivo2LayResult Result = LayGachChieuOnRegions(
      SelectedRegionActors, Settings, GetMaterialBaseColorTexture(DefaultTileMaterial.Get()),
      GachChieuBuildSettingsByActor, [this](const FString& Label) { MarkDesignDirty(Label); }, OutStatus);
  if (!Result.bMatched) return false;
  // Remembered once a region matched the tag, even if no surface took tiles.
  LastKichThuocSettings = Settings;
  if (Result.bLaid) {
    // The lay has just emptied SelectedRegionActors, so the overlay and the size panel would
    // otherwise still show the old selection.
    ClearSelectionOverlay();
    if (UDunivo2KichThuocWidget* SizePanel = KichThuocWidget.Get()) SizePanel->RefreshSelectionInfo();
  }
  return Result.bLaid;
}

int32 ADunivo2PlayerController::RemoveGachChieuFromSelectedRegions(const FName& WallTag, FString& OutStatus) {
  // No overlay or panel refresh follows, since a removal leaves the live regions selected.
  return RemoveGachChieuFromRegions(SelectedRegionActors, WallTag, GachChieuBuildSettingsByActor,
                                    [this](const FString& Label) { MarkDesignDirty(Label); }, OutStatus);
}
