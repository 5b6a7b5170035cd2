#pragma once
// The main toolbar of a room level: one row of buttons at the top of the
// screen, each calling one operation of the owning controller; its two mode
// buttons show the interaction mode.
#include "engine/ui/UserWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class UButton;
class UHorizontalBox;

class UDunivo2MainLevelWidget : public UUserWidget {
  D2_CLASS(UDunivo2MainLevelWidget, UUserWidget)
 public:
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  TObjectPtr<UButton> GachWorkspaceButton;
  TObjectPtr<UButton> DesignModeButton;
  TObjectPtr<UButton> ViewModeButton;
  TObjectPtr<UButton> HomeButton;
  TObjectPtr<UButton> AnhSangButton;
  TObjectPtr<UButton> MauSonButton;
  TObjectPtr<UButton> RenderButton;
  TObjectPtr<UButton> VideoButton;
  TObjectPtr<UButton> LuuButton;
  TObjectPtr<UButton> LuuMoiButton;
  TObjectPtr<UButton> MoFileButton;
  TObjectPtr<UButton> SettingButton;
  TObjectPtr<UButton> CameraButton;
  TObjectPtr<UButton> LichSuButton;

  void LookUpToolbarButtons();
  void BindToolbarHandlers();
  // Highlights the design or the view button after the controller's mode.
  void SyncModeButtons();

  void HandleHomeClicked();
  void HandleAnhSangClicked();
  void HandleGachWorkspaceClicked();
  void HandleMauSonClicked();
  void HandleRenderClicked();
  void HandleVideoClicked();
  void HandleLuuClicked();
  void HandleLuuMoiClicked();
  void HandleMoFileClicked();
  void HandleLichSuClicked();
  void HandleSettingClicked();
  void HandleCameraClicked();
  void HandleDesignModeClicked();
  void HandleViewModeClicked();
  // Reachable only from a designer asset; does nothing.
  void HandleStubFeatureClicked() {}

 protected:
  void NativeOnInitialized() override;
  void NativeConstruct() override;
  void NativeTick(const FGeometry& Geometry, float DeltaTime) override;

 private:
  void BuildDefaultTree();
  // Keeps the row no wider than the viewport, so that a narrow window scrolls it.
  void FitToViewportWidth();
  float FittedViewportWidth = 0;
};
