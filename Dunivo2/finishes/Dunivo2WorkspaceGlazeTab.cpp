// The tile workspace's glaze tab: the glaze panel it hosts (the workspace itself
// is in Dunivo2/tiles/Dunivo2GachWorkspaceWidget.cpp).
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"

UDunivo2GachWorkspaceWidget::UDunivo2GachWorkspaceWidget() = default;
UDunivo2GachWorkspaceWidget::~UDunivo2GachWorkspaceWidget() = default;

void UDunivo2GachWorkspaceWidget::EnsureHostedBeMat(ADunivo2PlayerController& Controller) {
  if (HostedBeMat) return;
  UClass* Class = Dunivo2Panels::HostedPanelClass(Controller.BeMatWidgetClass);
  if (auto* Glaze = Cast<UDunivo2BeMatWidget>(CreateWidget<UUserWidget>(&Controller, Class))) {
    Glaze->BindController(&Controller);
    Glaze->RefreshFromController();
    Glaze->SetHostedMode(true);
    AddToHostBox(MenHostBox.Get(), Glaze);
    HostedBeMat = Glaze;
  }
}

void UDunivo2GachWorkspaceWidget::RefreshHostedBeMat() {
  if (HostedBeMat) HostedBeMat->RefreshFromController();
}

void UDunivo2GachWorkspaceWidget::SetHostedModeOnBeMat() {
  if (HostedBeMat) HostedBeMat->SetHostedMode(true);
}

void UDunivo2GachWorkspaceWidget::SetBeMatSurfaceScope() {
  if (HostedBeMat) {
    HostedBeMat->SetApplySurfaceScope(VungFilter == EDunivo2SurfaceFilter::Walls    ? EDunivo2BeMatSurfaceFilter::Wall
                                      : VungFilter == EDunivo2SurfaceFilter::Floors ? EDunivo2BeMatSurfaceFilter::Floor
                                                                                    : EDunivo2BeMatSurfaceFilter::Both);
  }
}

bool UDunivo2GachWorkspaceWidget::ApplyHostedBeMat() {
  if (!HostedBeMat) return false;
  HostedBeMat->HandleApplyClicked();
  return true;
}
