#pragma once
// The floating video panel "VIDEO / ẢNH ĐỘNG": records a free camera flight or builds a
// smooth path from waypoints (with a preview flight), chooses the output (MP4, WebP or
// GIF, ping-pong), size, frame rate, anti-aliasing, samples and folder, starts the
// recorded-video render and follows the job in its tick.
#include <functional>
#include <vector>

#include "Dunivo2/render/Dunivo2VideoEncode.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"
#include "engine/world/components/SplineComponent.h"

class ADunivo2PlayerController;
class AActor;

// What the panel hands the recorded-video render.
struct FDunivo2VideoRenderRequest {
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  float FieldOfView = 90.f;
  int32 Fps = 30, Width = 1920, Height = 1080;
  FString SaveDirectory, FileName;
  EDunivo2VideoOutputKind OutputKind = EDunivo2VideoOutputKind::Video;
  EDunivo2AnimatedFormat AnimatedFormat = EDunivo2AnimatedFormat::WebP;
  bool bPingPong = true;
  int32 SpatialSamples = 2, TemporalSamples = 2;
  bool bUsePathTracer = false;
  int32 AntiAliasingMode = 1;
};

// The job as the panel's tick sees it.
struct FDunivo2VideoRenderStatus {
  bool bBusy = false;
  float Progress = 0.f;
  FString StatusMessage, LastOutputPath;
};

// The render library's video calls; a test may put its own in their place.
struct FDunivo2VideoRenderCalls {
  // True when queued, with the path of the file the job will write.
  std::function<bool(UObject* WorldContext, const FDunivo2VideoRenderRequest&, FString& OutExpectedPath)> Start;
  std::function<FDunivo2VideoRenderStatus()> Status;
};

class UDunivo2VideoWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2VideoWidget)
 public:
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<USizeBox> PanelSizeBox;
  TObjectPtr<UButton> ModeFreeButton, ModeWaypointButton;
  TObjectPtr<UVerticalBox> FreeModeBox;
  TObjectPtr<UButton> RecordButton;
  TObjectPtr<UTextBlock> RecordInfoText;
  TObjectPtr<UVerticalBox> WaypointBox;
  TObjectPtr<UButton> AddWaypointButton, RemoveWaypointButton, ClearWaypointsButton;
  TObjectPtr<UTextBlock> WaypointInfoText;
  TObjectPtr<UEditableTextBox> DurationInput;
  TObjectPtr<UButton> LookModeButton, PreviewButton;
  TObjectPtr<UButton> KindVideoButton, KindAnimatedButton;
  TObjectPtr<UButton> FormatWebpButton, FormatGifButton;
  TObjectPtr<UHorizontalBox> FormatRow;
  TObjectPtr<UButton> PingPongButton;
  TObjectPtr<UButton> ResFhdButton, Res2kButton, Res4kButton;
  TObjectPtr<UButton> AaNoneButton, AaTsrButton, AaTaaButton;
  TObjectPtr<UButton> PathTracerButton;
  TObjectPtr<UEditableTextBox> SpatialInput, TemporalInput, FpsInput, FileNameInput;
  TObjectPtr<UTextBlock> SaveDirText;
  TObjectPtr<UButton> PickFolderButton, CreateButton, OpenFolderButton, TikTokButton, YouTubeButton, CloseButton;
  TObjectPtr<UProgressBar> RenderProgressBar;
  TObjectPtr<UTextBlock> StatusText;
  TObjectPtr<USplineComponent> PathSpline;
  TWeakObjectPtr<AActor> PathHelperActor;

  // Output settings.
  EDunivo2VideoOutputKind OutputKind = EDunivo2VideoOutputKind::Video;
  EDunivo2AnimatedFormat AnimatedFormat = EDunivo2AnimatedFormat::WebP;
  bool bPingPong = true;
  int32 Resolution = 0;        // 0 Full HD, 1 2K, 2 4K
  int32 AntiAliasingMode = 1;  // 0 none, 1 TSR, 2 temporal AA
  bool bUsePathTracer = false;
  FString SaveDirectory;
  FString LastOutputPath;

  // Camera path.
  uint8 PathMode = 0;  // 0 free recording, 1 waypoints
  bool bRecording = false;
  std::vector<FVector> RecordedLocations;
  std::vector<FRotator> RecordedRotations;
  float RecordedFieldOfView = 90.f;
  float RecordTimeAccumulator = 0.f;
  std::vector<FVector> WaypointLocations;
  std::vector<FRotator> WaypointRotations;
  float WaypointFieldOfView = 90.f;
  bool bLookAlongPath = true;
  bool bPreviewing = false;
  float PreviewTime = 0.f;
  bool bHasSavedView = false;
  FVector SavedPawnLocation = FVector::ZeroVector;
  FRotator SavedControlRotation = FRotator::ZeroRotator;

  static inline const FLinearColor StatusNormalColor{0.75f, 0.85f, 0.95f, 1.f};
  static inline const FLinearColor StatusErrorColor{1.f, 0.45f, 0.45f, 1.f};
  // At most this many samples per tick; the rest waits in the accumulator.
  static constexpr int32 MaxSamplesPerTick = 8;
  static constexpr int32 MaxRecordSeconds = 180;
  // Empty members call the render library.
  static inline FDunivo2VideoRenderCalls RenderCalls;

  // Output size of a resolution index (clamped to 0..2).
  static FIntPoint VideoSize(int32 ResolutionIndex);
  // Input readers: missing or empty gives the fallback; a text that is not a number reads 0
  // (then clamped); a comma counts as decimal point.
  static int32 ReadClampedInt(const UEditableTextBox* Input, int32 Min, int32 Max, int32 Fallback);
  static float ReadClampedFloat(const UEditableTextBox* Input, float Min, float Max, float Fallback);

  void SetVideoPanelStatus(const FString& Text, bool bError);
  bool IsLowSpecMode() const;

  // Camera path.
  int32 GetClipFps() const;
  float GetPathDuration() const;
  void SampleCameraView();
  void StartCameraRecording();
  void StopCameraRecording();
  void AddWaypointAtCamera();
  void RemoveLastWaypoint();
  void ClearWaypoints();
  USplineComponent* EnsurePathSpline();
  void RebuildPathSpline();
  bool EvaluateCameraPath(float Time, float Duration, FVector& OutLocation, FRotator& OutRotation) const;
  bool BuildSamplesFromPath();
  void StartPathPreview();
  void StopPathPreview();
  void RefreshRecordInfo();
  void RefreshWaypointInfo();
  // The recording and preview steps of one tick.
  void TickCameraPath(float DeltaTime);

  // Refreshes.
  void ApplyPathModeVisuals();
  void RefreshOutputButtons();
  void RefreshResolutionButtons();
  void RefreshRenderModeButtons();
  void RefreshSaveDirText();

  void HandleModeFreeClicked();
  void HandleModeWaypointClicked();
  void HandleRecordClicked();
  void HandleAddWaypointClicked();
  void HandleRemoveWaypointClicked();
  void HandleClearWaypointsClicked();
  void HandleLookModeClicked();
  void HandlePreviewClicked();
  void HandleKindVideoClicked();
  void HandleKindAnimatedClicked();
  void HandleFormatWebpClicked();
  void HandleFormatGifClicked();
  void HandlePingPongClicked();
  void HandleResFhdClicked();
  void HandleRes2kClicked();
  void HandleRes4kClicked();
  void HandleAaNoneClicked();
  void HandleAaTsrClicked();
  void HandleAaTaaClicked();
  void HandlePathTracerClicked();
  void HandlePickFolderClicked();
  void HandleCreateClicked();
  void HandleOpenFolderClicked();
  void HandleTikTokClicked();
  void HandleYouTubeClicked();
  void HandleCloseClicked();

 protected:
  void NativeTick(const FGeometry& Geometry, float DeltaTime) override;

 private:
  UWorld* GetPanelWorld() const;
  APlayerController* GetPathController() const;
  // The job's status line: shown while it runs, and once when it ends or changes.
  void ShowJobStatus(const FDunivo2VideoRenderStatus& Job);
  bool StartVideoJob(const FDunivo2VideoRenderRequest& Request, FString& OutExpectedPath);
  FDunivo2VideoRenderStatus ReadVideoJobStatus() const;

  FString LastShownJobStatus;
  bool bJobWasBusy = false;
};
