// The controller's panel hosting: each panel is made at most once per level,
// kept by a weak reference and shown at its z-order; the confirm dialog,
// notices and the way back to the start menu.
#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/finishes/Dunivo2CameraWidget.h"
#include "Dunivo2/finishes/Dunivo2ChatLuongWidget.h"
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "engine/core/Log.h"
#include "engine/world/Actor.h"
#include "engine/world/GameplayStatics.h"

namespace {
constexpr int32 ToolbarZOrder = 40;
constexpr int32 WorkspaceZOrder = 55;
constexpr int32 FloatingPanelZOrder = 60;
constexpr int32 StartMenuZOrder = 100;
constexpr int32 DialogZOrder = 200;
constexpr const char* MenuLevelPath = "/Game/LevelMap/LV_Menu";

using Dunivo2Panels::CreatePanel;
using Dunivo2Panels::OpenPanel;

template <class T>
void ClosePanel(TWeakObjectPtr<T>& Instance) {
  if (T* Panel = Instance.Get()) Panel->RemoveFromParent();
  Instance.Reset();
}

template <class T>
bool IsShown(const TWeakObjectPtr<T>& Instance) {
  const T* Panel = Instance.Get();
  return Panel && Panel->IsInViewport();
}

// Removes the open dialog, dropping its callbacks unrun, and makes a new one.
UDunivo2XacNhanWidget* ReplaceDialog(ADunivo2PlayerController* Controller,
                                     const TSubclassOf<UDunivo2XacNhanWidget>& ClassMember,
                                     TWeakObjectPtr<UDunivo2XacNhanWidget>& Instance) {
  if (UDunivo2XacNhanWidget* Old = Instance.Get()) {
    Old->SetCallbacks(nullptr, nullptr);
    Old->RemoveFromParent();
  }
  Instance.Reset();
  return CreatePanel(Controller, ClassMember);
}
}  // namespace

// --- Start menu and toolbar ---------------------------------------------------------------

void ADunivo2PlayerController::ShowMenuLevelWidget() {
  if (UDunivo2MenuLevelWidget* Menu = MenuLevelWidget.Get()) {
    Menu->AddToViewport(StartMenuZOrder);
    return;
  }
  UDunivo2MenuLevelWidget* Menu = CreatePanel(this, MenuLevelWidgetClass);
  if (!Menu) return;
  Menu->OwnerController = this;
  Menu->EnsureMenuUi();
  Menu->ActiveMenuTab = 0;
  Menu->SwitchTab(0);
  Menu->AddToViewport(StartMenuZOrder);
  MenuLevelWidget = Menu;
  UDunivo2MenuLevelWidget::ApplyMenuInputMode(*this);
}

void ADunivo2PlayerController::ShowMainLevelMenu() {
  if (UDunivo2MainLevelWidget* Toolbar = MainLevelWidget.Get()) {
    Toolbar->AddToViewport(ToolbarZOrder);
    Toolbar->SyncModeButtons();
    return;
  }
  OpenPanel(this, MainLevelWidgetClass, MainLevelWidget, ToolbarZOrder);
}

// --- Floating panels ------------------------------------------------------------------------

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

void ADunivo2PlayerController::OpenCameraWidget() {
  if (UDunivo2CameraWidget* Panel = OpenPanel(this, CameraWidgetClass, CameraWidget, FloatingPanelZOrder)) {
    Panel->RefreshFromController();
  }
}
void ADunivo2PlayerController::CloseCameraWidget() { ClosePanel(CameraWidget); }

void ADunivo2PlayerController::OpenChatLuongWidget() {
  if (UDunivo2ChatLuongWidget* Panel = OpenPanel(this, ChatLuongWidgetClass, ChatLuongWidget, FloatingPanelZOrder)) {
    Panel->RefreshFromController();
  }
}
void ADunivo2PlayerController::CloseChatLuongWidget() { ClosePanel(ChatLuongWidget); }

void ADunivo2PlayerController::OpenRenderWidget() {
  OpenPanel(this, RenderWidgetClass, RenderWidget, FloatingPanelZOrder);
}
void ADunivo2PlayerController::CloseRenderWidget() { ClosePanel(RenderWidget); }

void ADunivo2PlayerController::OpenVideoWidget() {
  OpenPanel(this, VideoWidgetClass, VideoWidget, FloatingPanelZOrder);
}
void ADunivo2PlayerController::CloseVideoWidget() { ClosePanel(VideoWidget); }

// The paint panel's hosting is in Dunivo2/finishes/Dunivo2SonHosting.cpp.

// The stand-alone glaze panel, the workspace's hosted panels, then the paint panel.
void ADunivo2PlayerController::RefreshSurfacePanels() {
  if (UDunivo2BeMatWidget* Glaze = BeMatWidget.Get()) Glaze->RefreshFromController();
  if (UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get()) Workspace->RefreshHostedPanels();
  RefreshSonWidget();
}
void ADunivo2PlayerController::RefreshTileImagePanels() {
  if (UDunivo2ChonMauThayTheWidget* Panel = ChonMauThayTheWidget.Get()) Panel->RefreshFromController();
  if (UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get()) Workspace->RefreshHostedPanels();
}

// --- Confirm dialog and notices ---------------------------------------------------------------

void ADunivo2PlayerController::ShowConfirmDialog(const FText& Title, const FText& Message,
                                                 std::function<void()> OnConfirm) {
  UDunivo2XacNhanWidget* Dialog = ReplaceDialog(this, XacNhanWidgetClass, XacNhanWidget);
  if (!Dialog) return;  // OnConfirm is dropped unrun
  Dialog->ShowConfirm(Title, Message, FText(), FText());
  Dialog->SetCallbacks(std::move(OnConfirm), nullptr);
  Dialog->AddToViewport(DialogZOrder);
  XacNhanWidget = Dialog;
  bShowMouseCursor = true;
}

void ADunivo2PlayerController::ConfirmDiscardUnsavedChanges(std::function<void()> Continue) {
  if (!bDesignDirty) {
    if (Continue) Continue();
    return;
  }
  // The flag stays set: only the save or open that follows clears it, when it succeeds.
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ShowConfirmDialog("THAY ĐỔI CHƯA LƯU", "Bạn có thay đổi chưa lưu. Tiếp tục sẽ bỏ các thay đổi đó.",
                    [Weak, Continue = std::move(Continue)]() {
                      if (Weak.IsValid() && Continue) Continue();
                    });
}

// --- Back to the start menu -------------------------------------------------------------------

void ADunivo2PlayerController::RequestReturnToMenuLevel() {
  if (UDunivo2LevelCatalogLibrary::IsMenuLevel(GetWorld())) return;
  if (!bDesignDirty) {
    ReturnToMenuLevel();
    return;
  }
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ShowConfirmDialog("VỀ MÀN HÌNH CHÍNH",
                    "Bạn có chắc muốn rời khỏi thiết kế? Các thay đổi chưa lưu có thể bị mất.", [Weak]() {
                      if (ADunivo2PlayerController* C = Weak.Get()) C->ReturnToMenuLevel();
                    });
}

void ADunivo2PlayerController::ReturnToMenuLevel() {
  if (UDunivo2LevelCatalogLibrary::IsMenuLevel(GetWorld())) return;
  UGameplayStatics::OpenLevel(this, MenuLevelPath, true);
}

void ADunivo2PlayerController::ShowNotice(const FText& Message) {
  UDunivo2XacNhanWidget* Dialog = ReplaceDialog(this, XacNhanWidgetClass, XacNhanWidget);
  if (!Dialog) return;
  Dialog->ShowInfo("THÔNG BÁO", Message);
  Dialog->AddToViewport(DialogZOrder);
  XacNhanWidget = Dialog;
  bShowMouseCursor = true;
}

void ADunivo2PlayerController::ShowProjectStatusNotice() {
  auto* Service = UGameInstance::GetSubsystem<UDunivo2ProjectSaveSubsystem>(GetGameInstance());
  if (!Service) return;
  const FString Status = Service->GetLastStatus();
  if (!Status.empty()) ShowNotice(Status);
}
