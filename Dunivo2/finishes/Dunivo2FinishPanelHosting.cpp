// The controller's side of the finish panels: their designer classes, the
// lighting, glaze, camera and quality panels, and the refresh of the panels that
// show the apply scope's finishes. The paint panel's is in Dunivo2SonHosting.cpp.
#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/finishes/Dunivo2CameraWidget.h"
#include "Dunivo2/finishes/Dunivo2ChatLuongWidget.h"
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"

using namespace Dunivo2Panels;  // z-orders, finding, opening and closing panels

void ADunivo2PlayerController::FindFinishPanelClasses() {
  ChatLuongWidgetClass = FindPanelClass<UDunivo2ChatLuongWidget>("/Game/Wiget/Menu/WB_ChatLuong");
  CameraWidgetClass = FindPanelClass<UDunivo2CameraWidget>("/Game/Wiget/Menu/WB_Camera");
  AnhSangWidgetClass = FindPanelClass<UDunivo2AnhSangWidget>("/Game/Wiget/Menu/WB_AnhSang");
  BeMatWidgetClass = FindPanelClass<UDunivo2BeMatWidget>("/Game/Wiget/Tile/WB_Bemat");
  SonWidgetClass = FindPanelClass<UDunivo2SonWidget>("/Game/Wiget/Tile/WB_Son");
}

// The lighting panel gathers every change made while it is open into one undo step.
void ADunivo2PlayerController::OpenAnhSangWidget() {
  BeginUndoBatch("Đổi ánh sáng");
  OpenPanel(this, AnhSangWidgetClass, AnhSangWidget, FloatingPanelZOrder);
}
void ADunivo2PlayerController::CloseAnhSangWidget() {
  EndUndoBatch();  // commits the batch and refreshes the history panel
  ClosePanel(AnhSangWidget);
}

// The glaze panel gathers every change made while it is open into one undo step.
void ADunivo2PlayerController::OpenBeMatWidget() {
  BeginUndoBatch("Đổi bề mặt");
  OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::Men);
  bWorkspaceOwnsUndoBatch = true;
}

void ADunivo2PlayerController::CloseBeMatWidget() {
  bWorkspaceOwnsUndoBatch = false;
  EndUndoBatch();
  if (IsShown(GachWorkspaceWidget)) {
    CloseGachWorkspaceWidget();
    return;
  }
  ApplyScopeSurfaceNames.clear();
  ClearSelectedTiles();
  ClearSelectedRegions();
  ClosePanel(BeMatWidget);
}

UDunivo2BeMatWidget* ADunivo2PlayerController::GetActiveGlazePanel() const {
  if (const UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get(); Workspace && Workspace->HostedBeMat) {
    return Workspace->HostedBeMat.Get();
  }
  return BeMatWidget.Get();
}

void ADunivo2PlayerController::OpenCameraWidget() {
  if (UDunivo2CameraWidget* Panel = OpenPanel(this, CameraWidgetClass, CameraWidget, FloatingPanelZOrder)) {
    Panel->RefreshFromController();
  }
}
void ADunivo2PlayerController::CloseCameraWidget() { ClosePanel(CameraWidget); }

void ADunivo2PlayerController::CommitCameraSettings(const FDunivo2CameraSettings& Settings) {
  CameraSettings = Settings;
  ApplyCameraSettings();
  Dunivo2CameraSettings::SaveToSlot(CameraSettings);  // a failed save is logged and otherwise ignored
  if (UDunivo2CameraWidget* Panel = CameraWidget.Get(); Panel && Panel->IsInViewport()) Panel->RefreshFromController();
}

void ADunivo2PlayerController::OpenChatLuongWidget() {
  if (UDunivo2ChatLuongWidget* Panel = OpenPanel(this, ChatLuongWidgetClass, ChatLuongWidget, FloatingPanelZOrder)) {
    Panel->RefreshFromController();
  }
}
void ADunivo2PlayerController::CloseChatLuongWidget() { ClosePanel(ChatLuongWidget); }

// The stand-alone glaze panel, the workspace's hosted panels, then the paint panel.
void ADunivo2PlayerController::RefreshSurfacePanels() {
  if (UDunivo2BeMatWidget* Glaze = BeMatWidget.Get()) Glaze->RefreshFromController();
  if (UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get()) Workspace->RefreshHostedPanels();
  RefreshSonWidget();
}
