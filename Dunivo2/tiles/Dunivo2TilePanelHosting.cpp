// The controller's side of the tile panels: their designer classes, the tile
// workspace with its hosted tile-size, tile-image and glaze panels, and the
// stand-alone tile-size, tile-image and image-editor panels.
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "engine/core/Log.h"
#include "engine/world/Actor.h"

using namespace Dunivo2Panels;  // z-orders, finding, opening and closing panels

void ADunivo2PlayerController::FindTilePanelClasses() {
  KichThuocWidgetClass = FindPanelClass<UDunivo2KichThuocWidget>("/Game/Wiget/Tile/WB_KichThuoc");
  GachWorkspaceWidgetClass = FindPanelClass<UDunivo2GachWorkspaceWidget>("/Game/Wiget/Tile/WB_GachWorkspace");
  ChonMauThayTheWidgetClass = FindPanelClass<UDunivo2ChonMauThayTheWidget>("/Game/Wiget/Tile/WB_ChonMauThayThe");
  ChonMauImageEditWidgetClass = FindPanelClass<UDunivo2ChonMauImageEditWidget>("/Game/Wiget/Tile/WB_ChonMauSuaAnh");
}

void ADunivo2PlayerController::OpenChonMauThayTheWidget() { OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::Mau); }

void ADunivo2PlayerController::CloseChonMauThayTheWidget() {
  if (IsShown(GachWorkspaceWidget)) {
    CloseGachWorkspaceWidget();
    return;
  }
  ClosePanel(ChonMauImageEditWidget);
  ClosePanel(ChonMauThayTheWidget);
  ApplyScopeSurfaceNames.clear();
  ClearSelectedTiles();
  ClearSelectedRegions();
}

void ADunivo2PlayerController::OpenKichThuocWidget() { OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::KichThuoc); }

void ADunivo2PlayerController::CloseKichThuocWidget() {
  if (IsShown(GachWorkspaceWidget)) {
    CloseGachWorkspaceWidget();
    return;
  }
  ClosePanel(KichThuocWidget);
  ClearSelectedRegions();
}

void ADunivo2PlayerController::OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab Tab) {
  // The workspace hosts its own tile-size, tile-image and glaze panels.
  ClosePanel(KichThuocWidget);
  ClosePanel(ChonMauThayTheWidget);
  ClosePanel(BeMatWidget);
  SetDesignMode();
  if (UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get()) {
    Workspace->AddToViewport(WorkspaceZOrder);
    Workspace->SetActiveTab(Tab);
    Workspace->RefreshHostedPanels();
    return;
  }
  UDunivo2GachWorkspaceWidget* Workspace = CreatePanel(this, GachWorkspaceWidgetClass);
  if (!Workspace) {
    D2_LOG(LogDunivo2, Warning, "could not create the tile workspace");
    return;
  }
  Workspace->OwnerController = this;
  Workspace->CurrentTab = Tab;
  Workspace->AddToViewport(WorkspaceZOrder);
  GachWorkspaceWidget = Workspace;
  for (const TWeakObjectPtr<AActor>& Region : SelectedRegionActors) {
    if (const AActor* Actor = Region.Get()) ApplyScopeSurfaceNames.insert(Actor->GetName());
  }
  RefreshTileImagePanels();
  RefreshSurfacePanels();
  Workspace->RefreshHostedPanels();
}

void ADunivo2PlayerController::CloseGachWorkspaceWidget() {
  if (std::exchange(bWorkspaceOwnsUndoBatch, false)) EndUndoBatch();
  ClosePanel(GachWorkspaceWidget);
  ClosePanel(ChonMauImageEditWidget);
  ApplyScopeSurfaceNames.clear();
  ClearSelectedTiles();
  RefreshTileImagePanels();
  RefreshSurfacePanels();
  ClearSelectedRegions();
}

void ADunivo2PlayerController::CloseChonMauImageEditWidget() { ClosePanel(ChonMauImageEditWidget); }

void ADunivo2PlayerController::RefreshTileImagePanels() {
  if (UDunivo2ChonMauThayTheWidget* Panel = ChonMauThayTheWidget.Get()) Panel->RefreshFromController();
  if (UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get()) Workspace->RefreshHostedPanels();
}
