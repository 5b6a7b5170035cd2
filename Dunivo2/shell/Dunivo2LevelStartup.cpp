// What happens when play begins on a level: the start menu on the menu level;
// on a room level the quality, mode, lighting, camera, player start and toolbar
// steps, then on the next tick the pending project and the first undo entry.
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/core/Log.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"

namespace {
void LogStep(const char* Step) { D2_LOG(LogDunivo2, Verbose, "level start-up: %s", Step); }
}  // namespace

void ADunivo2PlayerController::RunLevelStartup() {
  if (bLevelStartupDone) return;
  bLevelStartupDone = true;
  UWorld* World = GetWorld();
  InstallGachChieuTileImagesResetHook();

  if (UDunivo2LevelCatalogLibrary::IsMenuLevel(World)) {
    LogStep("start menu");
    auto* ProjectFiles = UGameInstance::GetSubsystem<UDunivo2ProjectSaveSubsystem>(GetGameInstance());
    const bool bDroppedProject = ProjectFiles && ProjectFiles->OnMenuLevelStarted();
    ShowMenuLevelWidget();
    if (bDroppedProject) ShowProjectStatusNotice();
    return;
  }

  if (IsLowVideoMemoryMachine()) {
    LogStep("low video memory tier");
    ApplyQualityTier(EDunivo2QualityTier::Thap);
  }
  LogStep("view mode");
  SetViewMode();
  LogStep("selection outline");
  RefreshSelectionOutline();
  LogStep("default lighting");
  CaptureLevelLighting();

  LogStep("camera settings");
  CameraSettings = FDunivo2CameraSettings();
  Dunivo2CameraSettings::LoadFromSlot(CameraSettings);
  ApplyCameraSettings();

  LogStep("player start");
  if (World) {
    if (TActorIterator<APlayerStart> It(World); It) {
      const USceneComponent* Root = It->GetRootComponent();
      const FRotator StartRotation = Root ? Root->GetComponentRotation() : FRotator(0, 0, 0);
      const double Pitch = FMath::ClampAngle(StartRotation.Pitch, CameraSettings.PitchMin, CameraSettings.PitchMax);
      SetControlRotation(FRotator(Pitch, StartRotation.Yaw, 0.0));
      if (APawn* ControlledPawn = GetPawn()) ControlledPawn->SetActorRotation(FRotator(0.0, StartRotation.Yaw, 0.0));
    }
  }

  LogStep("toolbar");
  ShowMainLevelMenu();

  GetWorldTimerManager().SetTimerForNextTick(FTimerDelegate::CreateWeakLambda(
      this, [Weak = TWeakObjectPtr<ADunivo2PlayerController>(this)] {
        if (ADunivo2PlayerController* Controller = Weak.Get()) Controller->RunFirstSnapshotStep();
      }));
}

void ADunivo2PlayerController::RunFirstSnapshotStep() {
  UGameInstance* GameInstance = GetGameInstance();
  if (!GameInstance) return;
  if (auto* ProjectFiles = GameInstance->GetSubsystem<UDunivo2ProjectSaveSubsystem>()) {
    LogStep("pending project");
    const bool bHadPending = ProjectFiles->bHasPendingProject;
    const bool bApplied = ProjectFiles->ApplyPendingProject(this);
    bDesignDirty = false;
    // A room started without a project is a new design: "Luu" must ask for a file.
    if (!bApplied) ProjectFiles->ActiveFilePath.clear();
    // The notice tells about a restored (or dropped) design; a plain room start shows none.
    if (bApplied || bHadPending) ShowProjectStatusNotice();
  }
  if (auto* Undo = GameInstance->GetSubsystem<UDunivo2UndoSubsystem>();
      Undo && PendingGachChieuSurfaces.empty() && !bDeferredHistoryReset) {
    LogStep("first undo entry");
    Undo->ResetHistory(this, "Ban dau");
  }
}
