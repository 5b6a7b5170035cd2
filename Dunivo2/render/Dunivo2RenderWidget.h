#pragma once
// The floating render panel "XUẤT ẢNH / RENDER": resolution, file name and folder,
// quality preset and sample counts, exposure, fog, look and path-tracer options;
// starts the still and 360 renders and shows their progress while they run.
#include <functional>

#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

struct FDunivo2RenderSampleCounts {
  int32 Spatial = 0, Temporal = 0, WarmUp = 0;
};

class UDunivo2RenderWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2RenderWidget)
 public:
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<USizeBox> PanelSizeBox;
  TObjectPtr<UButton> ResFhdButton, Res2kButton, Res4kButton, Res8kButton;
  TObjectPtr<UEditableTextBox> FileNameInput;
  TObjectPtr<UTextBlock> SaveDirText;
  TObjectPtr<UButton> PickFolderButton;
  TObjectPtr<UButton> MaterialIdButton;
  TObjectPtr<UButton> TabBasicButton, TabAdvancedButton;
  TObjectPtr<UVerticalBox> TabBasicBox, TabAdvancedBox;
  TObjectPtr<UButton> PresetFastButton, PresetMediumButton, PresetHighButton;
  TObjectPtr<UEditableTextBox> SpatialInput, TemporalInput, WarmUpInput, ExposureBiasInput;
  TObjectPtr<UButton> ExposureModeButton, FogButton, LookButton, PathTracerButton;
  TObjectPtr<UButton> RenderImageButton, Render360Button, CloseButton;
  TObjectPtr<UProgressBar> RenderProgressBar;
  TObjectPtr<UTextBlock> StatusText;

  bool bExportSurfaceMask = true;
  bool bUsePathTracer = false;
  bool bDisableFogDuringRender = true;
  bool bGlossyLook = false;
  bool bAutoExposure = true;
  int32 Resolution = 1;  // 0 Full HD, 1 2K, 2 4K, 3 8K
  int32 QualityPreset = 1;  // 0 fast, 1 medium, 2 high
  FString SaveDirectory;

  static inline const FLinearColor StatusNormalColor{0.75f, 0.85f, 0.95f, 1.f};

  // Still image size of a resolution index (clamped to 0..3).
  static FIntPoint StillImageSize(int32 ResolutionIndex);
  // Panorama face size and panorama width of a resolution index.
  static FIntPoint PanoramaSizes(int32 ResolutionIndex);
  // Spatial, temporal and warm-up counts of a preset.
  static FDunivo2RenderSampleCounts PresetSamples(int32 Preset, bool bPathTracer);

  void ApplyRenderPreset(int32 Preset);
  void RefreshRenderToggles();
  void ApplyLowSpecLimits();
  void SetRenderPanelStatus(const FString& Text, bool bError);
  bool IsLowSpecMode() const;

  void HandleTabBasicClicked();
  void HandleTabAdvancedClicked();
  void HandlePresetFastClicked();
  void HandlePresetMediumClicked();
  void HandlePresetHighClicked();
  void HandleMaterialIdClicked();
  void HandlePathTracerClicked();
  void HandleFogClicked();
  void HandleLookClicked();
  void HandleExposureModeClicked();
  void HandleResFhdClicked();
  void HandleRes2kClicked();
  void HandleRes4kClicked();
  void HandleRes8kClicked();
  void HandlePickFolderClicked();
  void HandleRenderImageClicked();
  void HandleRender360Clicked();
  void HandleCloseClicked();

 protected:
  void NativeTick(const FGeometry& Geometry, float DeltaTime) override;

 private:
  // The file name and sample numbers both render buttons read.
  struct FInputs {
    FString FileName;
    int32 Spatial = 4, Temporal = 4, WarmUp = 16;
    float Exposure = 0.f;
  };
  FInputs ReadInputs() const;
  void PrepareRenderState() const;
  void SetResolution(int32 Index);
  void RestyleResolutionButtons();
  void ShowTab(bool bBasic);

  // The image of the still this panel started, for the line shown when it ends.
  FString WatchedImagePath;
  bool bSawRunning = false;
};
