// A click (or tap) in design mode that did not turn into a look: the open panel
// decides which selection it changes.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"

namespace {
uint8 ToSurfaceFilter(EDunivo2BeMatSurfaceFilter Filter) {
  switch (Filter) {
    case EDunivo2BeMatSurfaceFilter::Wall: return EDunivo2SurfaceFilter::Walls;
    case EDunivo2BeMatSurfaceFilter::Floor: return EDunivo2SurfaceFilter::Floors;
    default: return EDunivo2SurfaceFilter::WallsAndFloors;
  }
}

// The workspace always hosts a glaze panel, so while it exists every click is a glaze click.
bool IsGlazeClickContextActive(const ADunivo2PlayerController& C) {
  return C.GachWorkspaceWidget.IsValid() || C.GetActiveGlazePanel() != nullptr;
}

// The glaze panel's surface filter: the workspace keeps it equal to its own region filter;
// the controller keeps a copy of a stand-alone panel's.
uint8 GlazeClickSurfaceFilter(const ADunivo2PlayerController& C) {
  if (const UDunivo2GachWorkspaceWidget* Workspace = C.GachWorkspaceWidget.Get()) return Workspace->VungFilter;
  return ToSurfaceFilter(C.BeMatSurfaceFilter);
}

// Whole surfaces take a tile image only on the single-image tab with "Ghép 2×2" on.
bool IsSingleImageJoined2x2(const UDunivo2ChonMauThayTheWidget* Panel) {
  return Panel->CurrentTab == EDunivo2ChonMauTab::SingleFace && Panel->bGhep2x2;
}
uint8 TileImageSurfaceFilter(const UDunivo2ChonMauThayTheWidget* Panel) { return uint8(Panel->SurfaceFilter); }
}  // namespace

bool ADunivo2PlayerController::HandleDesignClick(const FVector2D& ScreenPosition) {
  // Paint: a click adds or removes a surface, and an added one is painted at once.
  if (IsSonWidgetOpen()) {
    FString Status;
    const bool bToggled = ToggleApplyScopeAtScreenPosition(ScreenPosition, GetSonSurfaceFilter(), Status);
    SetSonApplyStatusText(Status);
    if (!bToggled) PickTileAtScreenPosition(ScreenPosition);
    return true;
  }

  // Glaze: the workspace (which always hosts a glaze panel) or a stand-alone glaze panel.
  if (IsGlazeClickContextActive(*this)) {
    if (BeMatTargetMode == EDunivo2BeMatApplyScope::SelectedTiles) {
      PickTileAtScreenPosition(ScreenPosition);
      return true;
    }
    FString Status;
    if (ToggleApplyScopeAtScreenPosition(ScreenPosition, GlazeClickSurfaceFilter(*this), Status)) {
      RefreshSurfacePanels();
    } else {
      PickTileAtScreenPosition(ScreenPosition);
    }
    return true;
  }

  // Tile images: whole surfaces only for a single image joined 2x2; otherwise tiles.
  if (IsTileImageScopeActive()) {
    const UDunivo2ChonMauThayTheWidget* Panel = GetActiveTileImagePanel();
    if (!Panel) return false;
    if (!IsSingleImageJoined2x2(Panel)) {
      PickTileAtScreenPosition(ScreenPosition);
      return true;
    }
    FString Status;
    if (ToggleApplyScopeAtScreenPosition(ScreenPosition, TileImageSurfaceFilter(Panel), Status)) {
      RefreshTileImagePanels();
    } else {
      PickTileAtScreenPosition(ScreenPosition);
    }
    return true;
  }

  // Tile size: the region selection.
  const UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get();
  if (Workspace && Workspace->IsInViewport()) {
    if (Workspace->CurrentTab != EDunivo2GachWorkspaceTab::Vung &&
        Workspace->CurrentTab != EDunivo2GachWorkspaceTab::KichThuoc) {
      return false;
    }
    ToggleSelectedRegionAtScreenPosition(ScreenPosition);
    return true;
  }
  const UDunivo2KichThuocWidget* SizePanel = KichThuocWidget.Get();
  if (SizePanel && SizePanel->IsInViewport()) {
    ToggleSelectedRegionAtScreenPosition(ScreenPosition);
    return true;
  }
  return false;
}
