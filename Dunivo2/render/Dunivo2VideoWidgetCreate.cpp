// The video panel's create step and its per-frame follow-up of the running job.
#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"

// RenderCalls.Start, when set, takes the place of the library call altogether and gets the request
// as one object. ReadVideoJobStatus tests its own hook separately, so replacing one without the
// other pairs a substituted start with the library's status.
bool UDunivo2VideoWidget::StartVideoJob(const FDunivo2VideoRenderRequest& R, FString& OutExpectedPath) {
  if (RenderCalls.Start) return RenderCalls.Start(this, R, OutExpectedPath);
  return UDunivo2RenderBlueprintLibrary::StartRecordedVideoRender(
      this, R.Locations, R.Rotations, R.FieldOfView, R.Fps, R.Width, R.Height, R.SaveDirectory, R.FileName,
      R.OutputKind, R.AnimatedFormat, R.bPingPong, R.SpatialSamples, R.TemporalSamples, R.bUsePathTracer,
      R.AntiAliasingMode, OutExpectedPath);
}

FDunivo2VideoRenderStatus UDunivo2VideoWidget::ReadVideoJobStatus() const {
  if (RenderCalls.Status) return RenderCalls.Status();
  FDunivo2VideoRenderStatus S;
  UDunivo2RenderBlueprintLibrary::GetVideoRenderStatus(this, S.bBusy, S.Progress, S.StatusMessage, S.LastOutputPath);
  return S;
}

void UDunivo2VideoWidget::HandleCreateClicked() {
  if (IsLowSpecMode()) {
    SetVideoPanelStatus(
        "Che do may cau hinh thap khong ho tro xuat video. Doi Chat luong sang Cao/Epic neu may du manh.", true);
    return;
  }
  if (bRecording) StopCameraRecording();
  if (bPreviewing) StopPathPreview();
  if (PathMode == 1) {
    if (WaypointLocations.size() < 2) {
      SetVideoPanelStatus("Can it nhat 2 diem de tao duong camera.", true);
      return;
    }
    RebuildPathSpline();
    if (!BuildSamplesFromPath()) {
      SetVideoPanelStatus("Khong tao duoc duong tu cac diem. Thu them diem.", true);
      return;
    }
    RecordedFieldOfView = WaypointFieldOfView;
  }
  const int32 N = int32(std::min(RecordedLocations.size(), RecordedRotations.size()));
  if (N <= 1) {
    SetVideoPanelStatus("Chua co duong camera. Hay GHI truoc.", true);
    return;
  }
  if (!UDunivo2RenderBlueprintLibrary::IsVideoEncodingAvailable()) {
    SetVideoPanelStatus("Khong tim thay ffmpeg.exe.", true);
    return;
  }

  FDunivo2VideoRenderRequest Request;
  const FIntPoint Size = VideoSize(Resolution);
  Request.Width = Size.X;
  Request.Height = Size.Y;
  Request.Fps = GetClipFps();
  Request.FileName =
      FileNameInput && !FileNameInput->GetText().empty() ? FileNameInput->GetText() : FString(DefaultVideoFileName);
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  if (UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(this)) {
    Jobs->Render.RenderScalabilityLevel = Controller ? std::clamp(int32(Controller->CurrentQualityTier) + 1, 1, 4) : -1;
  }
  Request.SpatialSamples = ReadClampedInt(SpatialInput.Get(), 1, 64, 2);
  Request.TemporalSamples = ReadClampedInt(TemporalInput.Get(), 1, 64, 2);
  Request.Locations = RecordedLocations;
  Request.Rotations = RecordedRotations;
  Request.FieldOfView = RecordedFieldOfView;
  Request.SaveDirectory = SaveDirectory;
  Request.OutputKind = OutputKind;
  Request.AnimatedFormat = AnimatedFormat;
  Request.bPingPong = bPingPong;
  Request.bUsePathTracer = bUsePathTracer;
  Request.AntiAliasingMode = AntiAliasingMode;

  FString Expected;
  if (StartVideoJob(Request, Expected)) {
    LastOutputPath = Expected;
    SetVideoPanelStatus(Printf("Dang render %d frame @ %dx%d...", N, Size.X, Size.Y), false);
    return;
  }
  const FString Reason = ReadVideoJobStatus().StatusMessage;
  // The tick must not show the same reason again in the normal colour.
  LastShownJobStatus = Reason;
  SetVideoPanelStatus(Reason.empty() ? FString("Khong the bat dau render video.") : Reason, true);
}

// Runs on each tick, so it must filter repeats. While busy, the text is shown every time. Once
// idle, it is shown on the tick where busy turns false, or when an output path exists and the text
// is new, which also covers a job that ended between two ticks.
void UDunivo2VideoWidget::ShowJobStatus(const FDunivo2VideoRenderStatus& Job) {
  // Compared before bJobWasBusy is overwritten; the other order would lose the change from busy to
  // idle.
  const bool bEnded = bJobWasBusy && !Job.bBusy;
  bJobWasBusy = Job.bBusy;
  if (Job.StatusMessage.empty()) return;
  if (Job.bBusy) {
    LastShownJobStatus = Job.StatusMessage;
    SetVideoPanelStatus(Job.StatusMessage, false);
    return;
  }
  // A finished or failed job says so once; later lines of the panel stay readable.
  if (!bEnded && (Job.LastOutputPath.empty() || Job.StatusMessage == LastShownJobStatus)) return;
  LastShownJobStatus = Job.StatusMessage;
  // An idle job without an output path is shown as an error.
  SetVideoPanelStatus(Job.StatusMessage, Job.LastOutputPath.empty());
}

void UDunivo2VideoWidget::NativeTick(const FGeometry& Geometry, float DeltaTime) {
  Super::NativeTick(Geometry, DeltaTime);
  TickCameraPath(DeltaTime);
  const FDunivo2VideoRenderStatus Job = ReadVideoJobStatus();
  if (RenderProgressBar) RenderProgressBar->SetPercent(std::clamp(Job.Progress, 0.f, 1.f));
  // An empty path is skipped, so the expected path stored by HandleCreateClicked survives until
  // the job reports one.
  if (!Job.LastOutputPath.empty()) LastOutputPath = Job.LastOutputPath;
  if (RecordButton) RecordButton->SetIsEnabled(!Job.bBusy);
  // Create waits for both the job and the recording, while Record depends on the job alone and
  // stays enabled during a recording.
  if (CreateButton) CreateButton->SetIsEnabled(!Job.bBusy && !bRecording);
  ShowJobStatus(Job);
}
