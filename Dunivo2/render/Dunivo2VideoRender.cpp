// The recorded video job: start, the 0.25-second poll that hands the frames to the
// encoder once the render queue has stopped, the end step and the status the panel polls.
#include "Dunivo2/render/Dunivo2VideoRender.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/movie/MovieScene.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace Dunivo2Render {
namespace {
// The phases in which a job is in flight. Both the reported busy flag and the refusal path of a
// new start depend on it.
bool IsBusy(EDunivo2VideoJobPhase Phase) {
  return Phase == EDunivo2VideoJobPhase::RenderingFrames || Phase == EDunivo2VideoJobPhase::Encoding;
}

void UnbindFramesExecutor(FDunivo2VideoJobState& V) { V.FramesExecutor.Release(); }

// The folder under which every job's frames folder lies.
FString FramesRoot() {
  return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "VideoFramesTmp"));
}

// Only a folder under the frames root is ever deleted with its contents.
void DeleteFramesFolder(const FString& Folder) {
  const FString Root = FramesRoot();
  // The comparison includes the slash and needs at least one character after it. With root
  // "/s/VideoFramesTmp", "/s/VideoFramesTmp/a_1" passes, while the root itself and
  // "/s/VideoFramesTmpOld/a" are left alone.
  if (Folder.size() <= Root.size() + 1 || Folder.compare(0, Root.size() + 1, Root + "/") != 0) return;
  IFileManager::Get().DeleteDirectory(Folder, false, true);
}

// A render that failed or was cancelled: no encode, the frames go, the view comes back.
void EndVideoRenderFailed(UDunivo2RenderJobs& Jobs, const FString& Reason) {
  FDunivo2VideoJobState& V = Jobs.Video;
  UWorld* World = V.PollTimer.GetWorld();
  V.PollTimer.Clear();
  UnbindFramesExecutor(V);
  if (World && !World->IsTornDown()) {
    RestorePlayerView(Jobs.Render, World);
  } else {
    UnbindBeginFrameHook(Jobs.Render);
    DestroyRenderCameras(Jobs.Render, nullptr, nullptr);
  }
  DeleteFramesFolder(V.VideoJob.FramesDirectory);
  V.VideoPhase = EDunivo2VideoJobPhase::Failed;
  V.VideoProgress = 1.f;
  V.VideoStatusText = Printf("Render video loi: %s", Reason.empty() ? "Movie Pipeline bao loi" : Reason.c_str());
  D2_LOG(LogDunivo2Render, Warning, "Video frames not rendered: %s", V.VideoStatusText.c_str());
}

// Follows the frames' executor, so that a failed or cancelled render never reaches the encoder.
void WatchFramesExecutor(UDunivo2RenderJobs& Jobs, UMoviePipelineExecutorBase& Executor) {
  FDunivo2VideoJobState& V = Jobs.Video;
  UnbindFramesExecutor(V);
  auto OnFinished = [](UDunivo2RenderJobs& J, UMoviePipelineExecutorBase* Done, bool bSuccess) {
    FDunivo2VideoJobState& St = J.Video;
    if (St.FramesExecutor.Get() != Done) return;
    UnbindFramesExecutor(St);
    if (!bSuccess && St.VideoPhase == EDunivo2VideoJobPhase::RenderingFrames) {
      EndVideoRenderFailed(J, Done->GetErrorMessage());
    }
  };
  V.FramesExecutor.Bind(Executor, WhileJobsLive(Jobs, OnFinished));
}

// 0 turns anti-aliasing off and 2 selects temporal AA; 1 and any other value, negative ones
// included, give TSR.
int32 VideoAntiAliasingMethod(int32 Mode) {
  return Mode == 0 ? AAM_None : Mode == 2 ? AAM_TemporalAA : AAM_TSR;
}
}  // namespace

}  // namespace Dunivo2Render

void FDunivo2VideoJobState::ReleaseCallbacks() {
  PollTimer.Clear();
  FramesExecutor.Release();
}

namespace Dunivo2Render {

FString MakeVideoOutputFolder(const FString& SaveDirectory) { return MakeRenderOutputFolder(SaveDirectory); }

FString MakeVideoBaseName(const FString& FileName) {
  return MakeRenderBaseName(FileName, DefaultVideoFileName, DefaultVideoFileName);
}

// The fresh GUID gives two jobs of the same name different folders. FinishVideoEncode relies on
// this when it compares folders to recognise the current job.
FString MakeVideoFramesFolder(const FString& BaseName) {
  return FPaths::Combine(FramesRoot(), BaseName + "_" + FGuid::NewGuid().ToString(EGuidFormats::Short));
}

// Format counts only for an animated image; a video gets ".mp4" whatever it says.
FString MakeVideoOutputPath(const FString& OutputFolder, const FString& BaseName, EDunivo2VideoOutputKind Kind,
                            EDunivo2AnimatedFormat Format) {
  const char* Extension = Kind == EDunivo2VideoOutputKind::Video    ? ".mp4"
                          : Format == EDunivo2AnimatedFormat::Gif ? ".gif"
                                                                  : ".webp";
  return FPaths::Combine(OutputFolder, BaseName + Extension);
}

void StartVideoPollTimer(UObject* WorldContextObject) {
  UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject) : nullptr;
  UDunivo2RenderJobs* Jobs = FindRenderJobs(World);
  if (!World || !Jobs) return;
  auto Poll = [WeakWorld = TWeakObjectPtr<UWorld>(World)](UDunivo2RenderJobs& J) { PollVideoRenderJob(J, WeakWorld); };
  Jobs->Video.PollTimer.Set(*World, WhileJobsLive(*Jobs, Poll), VideoPollSeconds, true, VideoPollSeconds);
}

void PollVideoRenderJob(UDunivo2RenderJobs& Jobs, const TWeakObjectPtr<UWorld>& WeakWorld) {
  UWorld* World = WeakWorld.Get();
  if (!World || World->IsTornDown()) return;
  bool bRendering = false;
  float Progress = 0.f;
  FString Status;
  GetRenderStatus(Jobs.Render, bRendering, Progress, Status);
  FDunivo2VideoJobState& V = Jobs.Video;
  if (bRendering && V.VideoPhase == EDunivo2VideoJobPhase::RenderingFrames) {
    V.VideoProgress = 0.9f * std::clamp(Progress, 0.f, 1.f);
    V.VideoStatusText = "Dang render khung hinh...";
    return;
  }
  if (bRendering) return;
  if (V.VideoPhase == EDunivo2VideoJobPhase::RenderingFrames) {
    UnbindFramesExecutor(V);
    RestorePlayerView(Jobs.Render, World);
    V.VideoPhase = EDunivo2VideoJobPhase::Encoding;
    V.VideoProgress = 0.92f;
    V.VideoStatusText = "Dang encode (ffmpeg)...";
    auto OnEncoded = [](UDunivo2RenderJobs& J, FDunivo2VideoEncodeResult Result) {
      FinishVideoEncode(J, std::move(Result));
    };
    Dunivo2VideoEncode::StartVideoEncode(V.VideoJob, WhileJobsLive(Jobs, OnEncoded));
  }
  V.PollTimer.Clear();
}

void FinishVideoEncode(UDunivo2RenderJobs& Jobs, FDunivo2VideoEncodeResult Result) {
  FDunivo2VideoJobState& V = Jobs.Video;
  // The result of a job that a newer start has replaced ends nothing.
  if (V.VideoPhase != EDunivo2VideoJobPhase::Encoding || Result.Job.FramesDirectory != V.VideoJob.FramesDirectory) {
    D2_LOG(LogDunivo2Render, Warning, "Encode result of an earlier video job ignored: %s", Result.Job.OutputPath.c_str());
    return;
  }
  V.VideoProgress = 1.f;
  if (Result.bSucceeded) {
    V.VideoPhase = EDunivo2VideoJobPhase::Done;
    V.VideoLastOutputPath = Result.Job.OutputPath;
    V.VideoStatusText = Printf("Hoan tat.\nLuu tai: %s", Result.Job.OutputPath.c_str());
  } else {
    V.VideoPhase = EDunivo2VideoJobPhase::Failed;
    V.VideoStatusText = Printf("Encode loi (code %d). Xem Output Log.", Result.ExitCode);
  }
}
}  // namespace Dunivo2Render

bool UDunivo2RenderBlueprintLibrary::StartRecordedVideoRender(
    UObject* WorldContextObject, const std::vector<FVector>& CameraLocations,
    const std::vector<FRotator>& CameraRotations, float FieldOfView, int32 Fps, int32 Width, int32 Height,
    const FString& SaveDirectory, const FString& FileName, EDunivo2VideoOutputKind OutputKind,
    EDunivo2AnimatedFormat AnimatedFormat, bool bPingPong, int32 SpatialSamples, int32 TemporalSamples,
    bool bUsePathTracer, int32 AntiAliasingMode, FString& OutExpectedPath) {
  using namespace Dunivo2Render;
  OutExpectedPath.clear();
  UDunivo2RenderJobs* Jobs = FindRenderJobs(WorldContextObject);
  if (!Jobs) return false;  // no game instance: no job and no status to keep
  FDunivo2VideoJobState& V = Jobs->Video;
  FDunivo2RenderState& S = Jobs->Render;
  UWorld* World = nullptr;
  FString FramesFolder;
  // Refusals leave the job, the last output and the progress as they were; what the start
  // already set up in the world goes again.
  auto Refuse = [&](const FString& Reason) {
    if (World && S.RenderCamera.IsValid()) RestorePlayerView(S, World);
    if (!FramesFolder.empty()) DeleteFramesFolder(FramesFolder);
    OutExpectedPath.clear();
    // A refusal never ends a job that still renders or encodes: only its status line says why.
    if (!IsBusy(V.VideoPhase)) V.VideoPhase = EDunivo2VideoJobPhase::Failed;
    V.VideoStatusText = Reason;
    return false;
  };

  const FString Encoder = GetBundledFfmpegPath();
  if (Encoder.empty()) return Refuse("Khong tim thay ffmpeg.exe");
  World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject) : nullptr;
  UMoviePipelineQueueEngineSubsystem* Queue = World ? UMoviePipelineQueueEngineSubsystem::Get() : nullptr;
  if (!World || !Queue) {
    World = nullptr;
    return Refuse("Khong tim thay World/Movie Pipeline");
  }
  // Also while a panorama or surface-mask job waits between its renders: a video would take its camera.
  if (IsRenderRunning(S)) {
    World = nullptr;
    return Refuse("Movie Pipeline dang render");
  }

  Fps = std::clamp(Fps, 1, 120);
  Width = std::clamp(Width, 64, 8192);
  Height = std::clamp(Height, 64, 8192);
  SpatialSamples = std::clamp(SpatialSamples, 1, 64);
  TemporalSamples = std::clamp(TemporalSamples, 1, 32);
  if (!(FieldOfView > 1.f) || !std::isfinite(FieldOfView)) FieldOfView = 90.f;

  FGuid BindingGuid;
  FString Message;
  ULevelSequence* Sequence = BuildVideoLevelSequence(CameraLocations, CameraRotations, FieldOfView, Fps, BindingGuid, Message);
  if (!Sequence) {
    World = nullptr;  // nothing set up yet
    return Refuse(Message);
  }

  S.RenderExposureBias = 0.f;
  S.bRenderAutoExposure = false;
  S.bSquareFilmback = false;
  S.bGlossyLook = false;
  S.TileRenderSize = std::max(Width, Height);

  if (ACineCameraActor* Camera =
          GetOrSpawnRenderCamera(S, World, CameraLocations[0], CameraRotations[0], FieldOfView)) {
    Sequence->BindPossessableObject(BindingGuid, *Camera, World);
    S.CameraBindingGuid = BindingGuid;
    HookCameraRebindOnNextFrame(*Jobs);
  }

  const FString OutputFolder = MakeVideoOutputFolder(SaveDirectory);
  const FString BaseName = MakeVideoBaseName(FileName);
  FramesFolder = MakeVideoFramesFolder(BaseName);
  IFileManager& Files = IFileManager::Get();
  if (!Files.MakeDirectory(OutputFolder, true) && !Files.DirectoryExists(OutputFolder)) {
    FramesFolder.clear();
    return Refuse("Duong dan luu khong hop le");
  }
  Files.DeleteDirectory(FramesFolder, false, true);
  if (!Files.MakeDirectory(FramesFolder, true)) {
    FramesFolder.clear();
    return Refuse("Duong dan luu khong hop le");
  }
  const FString OutputPath = MakeVideoOutputPath(OutputFolder, BaseName, OutputKind, AnimatedFormat);
  OutExpectedPath = OutputPath;

  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  if (!Job) return Refuse("Khong tao duoc Movie Pipeline job");
  auto* Graph = NewObject<UMovieGraphConfig>(Job, NAME_None, RF_Transient);
  if (!Graph) return Refuse("Khong tao duoc Movie Graph");
  FString Error;
  if (!BuildMainRenderBranch(Graph, FramesFolder, BaseName, Width, Height, SpatialSamples, TemporalSamples,
                             VideoWarmUpFrames, bUsePathTracer, false, Error, false,
                             VideoAntiAliasingMethod(AntiAliasingMode), 1)) {
    return Refuse(Error);
  }
  Job->SetGraphPreset(Graph, false);
  FString CommandsError;
  AddRenderConsoleCommands(S, Graph, S.RenderExposureBias, CommandsError, false, 1, false, bUsePathTracer, false, 100,
                           0, 0);
  Job->JobName = BaseName;
  Job->Map = World->GetPathName();
  Job->SetSequence(Sequence->GetPathName());

  FDunivo2VideoJobParams Params;
  Params.EncoderPath = Encoder;
  Params.FramesDirectory = FramesFolder;
  Params.BaseName = BaseName;
  Params.OutputPath = OutputPath;
  Params.Fps = Fps;
  Params.Width = Width;
  Params.bPingPong = bPingPong;
  Params.OutputKind = OutputKind;
  Params.AnimatedFormat = AnimatedFormat;

  Queue->SetConfiguration(nullptr, false);
  if (!Queue->RenderJob(Job)) return Refuse("Movie Pipeline dang render");
  UMoviePipelineExecutorBase* Executor = Queue->GetActiveExecutor();
  if (!Executor || !Executor->IsRendering()) {
    // It ended inside RenderJob: the job could not start.
    return Refuse(Printf("Render video loi: %s", Executor && !Executor->GetErrorMessage().empty()
                                                     ? Executor->GetErrorMessage().c_str()
                                                     : "Movie Pipeline bao loi"));
  }
  V.VideoJob = Params;
  V.VideoPhase = EDunivo2VideoJobPhase::RenderingFrames;
  V.VideoProgress = 0.f;
  V.VideoLastOutputPath.clear();
  V.VideoStatusText = "Dang render khung hinh...";
  WatchFramesExecutor(*Jobs, *Executor);
  StartVideoPollTimer(World);
  return true;
}

void UDunivo2RenderBlueprintLibrary::GetVideoRenderStatus(const UObject* WorldContextObject, bool& bBusy,
                                                          float& Progress, FString& StatusMessage,
                                                          FString& LastOutputPath) {
  const UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(WorldContextObject);
  if (!Jobs) {
    bBusy = false;
    Progress = 0.f;
    StatusMessage.clear();
    LastOutputPath.clear();
    return;
  }
  const FDunivo2VideoJobState& V = Jobs->Video;
  bBusy = Dunivo2Render::IsBusy(V.VideoPhase);
  Progress = V.VideoProgress;
  StatusMessage = V.VideoStatusText;
  LastOutputPath = V.VideoLastOutputPath;
}
