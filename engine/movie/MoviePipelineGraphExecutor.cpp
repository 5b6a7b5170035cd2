#include "engine/movie/MoviePipelineGraphExecutor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/core/time/Async.h"
#include "engine/io/file/AtomicFile.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MovieGraphPanoramicNode.h"
#include "engine/movie/MoviePipelineSampling.h"
#include "engine/movie/MovieScene.h"
#include "engine/render/RenderConsoleVariables.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/render/SceneCapture.h"

namespace {
// The search resumes after the inserted text, so a replacement that contains From is not replaced
// again. From must not be empty, since an empty string matches at every position.
FString ReplaceAll(FString Text, const FString& From, const FString& To) {
  for (size_t At = Text.find(From); At != FString::npos; At = Text.find(From, At + To.size())) Text.replace(At, From.size(), To);
  return Text;
}

// The nodes of the globals chain, from the output node's "Globals" pin back to the input node.
std::vector<UMovieGraphNode*> GlobalsChain(const UMovieGraphConfig& Graph) {
  std::vector<UMovieGraphNode*> Chain;
  UMovieGraphNode* Node = Graph.GetOutputNode()->GetUpstreamNode(UMovieGraphConfig::GlobalsPinName);
  // Edges may form a loop, because CanCreateConnection only rules out a link within one node. The
  // search for a repeated node ends such a walk, and the count caps the chain at 256 nodes. A
  // chain that stops short of the input node is still returned.
  while (Node && Node != Graph.GetInputNode() && Chain.size() < 256) {
    if (std::find(Chain.begin(), Chain.end(), Node) != Chain.end()) break;
    Chain.push_back(Node);
    Node = Node->GetUpstreamNode();
  }
  return Chain;
}

void ApplyCameraView(const UCameraComponent& Camera, FRenderScene& Scene) {
  FVector Location;
  FRotator Rotation;
  Camera.GetCameraView(Location, Rotation);
  Scene.View.Location = {Location.X, Location.Y, Location.Z};
  Scene.View.Rotation = {Rotation.Pitch, Rotation.Yaw, Rotation.Roll};
  Scene.View.FieldOfView = Camera.FieldOfView;
  Scene.View.bOrthographic = Camera.ProjectionMode == ECameraProjectionMode::Orthographic;
  Scene.View.OrthoWidth = Camera.OrthoWidth;
  const FPostProcessSettings& PP = Camera.PostProcessSettings;
  // Exposure is cleared first, so values captured from the world do not outlive a camera that sets
  // none. Bloom and vignette keep the captured values unless the camera overrides them.
  Scene.PostProcess.AutoExposureMethod.reset();
  Scene.PostProcess.AutoExposureBias.reset();
  if (PP.bOverride_AutoExposureMethod) Scene.PostProcess.AutoExposureMethod = static_cast<EAutoExposureMethod>(PP.AutoExposureMethod);
  if (PP.bOverride_AutoExposureBias) Scene.PostProcess.AutoExposureBias = PP.AutoExposureBias;
  if (PP.bOverride_BloomIntensity) Scene.PostProcess.BloomIntensity = PP.BloomIntensity;
  if (PP.bOverride_VignetteIntensity) Scene.PostProcess.VignetteIntensity = PP.VignetteIntensity;
}

bool WriteImage(const FString& Path, const FString& Extension, const FImage& Image) {
  if (Extension == "exr") {
    std::vector<float> Linear(size_t(Image.Width) * size_t(Image.Height) * 4);
    // Undoes the sRGB curve, since EXR pixels are stored as linear light: 255 becomes 1.0, 128
    // about 0.216, and values up to 10 fall on the straight part near black.
    auto ToLinear = [](uint8 V) {
      const float C = V / 255.f;
      return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
    };
    for (size_t I = 0; I < Linear.size() / 4; ++I) {
      // The source is in BGRA order and the output in RGBA, so red and blue trade places. Alpha is
      // written as opaque whatever the image holds.
      Linear[I * 4 + 0] = ToLinear(Image.BGRA[I * 4 + 2]);
      Linear[I * 4 + 1] = ToLinear(Image.BGRA[I * 4 + 1]);
      Linear[I * 4 + 2] = ToLinear(Image.BGRA[I * 4 + 0]);
      Linear[I * 4 + 3] = 1.f;
    }
    return FImageCodecs::WriteEXR(Path, Image.Width, Image.Height, Linear.data());
  }
  std::vector<uint8> Encoded;
  // Encoding comes first, so an image that cannot be encoded leaves no file behind.
  return FImageCodecs::EncodePNG(Image, Encoded) && WriteFileAtomically(Path, Encoded.data(), Encoded.size());
}
}  // namespace

bool UMoviePipelineGraphExecutor::ReadGraph(UMovieGraphConfig& Graph, FString& OutError) {
  Branches.clear();
  Outputs.clear();
  Commands = nullptr;
  OutputDirectory = FPaths::Combine(FPaths::ProjectSavedDir(), "MovieRenders");
  for (UMovieGraphNode* Node : GlobalsChain(Graph)) {
    if (auto* Global = Cast<UMovieGraphGlobalOutputSettingNode>(Node)) {
      if (Global->bOverride_OutputDirectory && !Global->OutputDirectory.empty()) OutputDirectory = Global->OutputDirectory;
      if (Global->bOverride_OutputResolution) {
        Width = Global->OutputResolution.Resolution.X;
        Height = Global->OutputResolution.Resolution.Y;
      }
      if (Global->bOverride_bOverwriteExistingOutput) bOverwrite = Global->bOverwriteExistingOutput;
      if (Global->bOverride_CustomPlaybackRangeStart &&
          Global->CustomPlaybackRangeStart.Type == EMovieGraphSequenceRangeType::Custom) {
        FirstFrame = Global->CustomPlaybackRangeStart.Value;
      }
      if (Global->bOverride_CustomPlaybackRangeEnd &&
          Global->CustomPlaybackRangeEnd.Type == EMovieGraphSequenceRangeType::Custom) {
        EndFrame = Global->CustomPlaybackRangeEnd.Value;
      }
    } else if (auto* WarmUp = Cast<UMovieGraphWarmUpSettingNode>(Node)) {
      if (WarmUp->bOverride_NumWarmUpFrames) WarmUpFrames = std::max(0, WarmUp->NumWarmUpFrames);
    } else if (auto* Sampling = Cast<UMovieGraphSamplingMethodNode>(Node)) {
      if (Sampling->bOverride_TemporalSampleCount) TemporalSamples = std::clamp(Sampling->TemporalSampleCount, 1, 64);
    } else if (auto* Console = Cast<UMovieGraphSetStartEndConsoleCommandsNode>(Node)) {
      if (Console->bOverride_ConsoleCommands) Commands = Console->ConsoleCommands;
    } else if (auto* Output = Cast<UMovieGraphImageSequenceOutputNode>(Node)) {
      Outputs.push_back(Output);
    }
  }
  for (const FString& Name : Graph.GetOutputMemberNames()) {
    auto* Layer = Cast<UMovieGraphRenderLayerNode>(Graph.GetOutputNode()->GetUpstreamNode(Name));
    auto* Pass = Layer ? Cast<UMovieGraphRenderPassNode>(Layer->GetUpstreamNode()) : nullptr;
    if (!Pass || Pass->GetUpstreamNode() != Graph.GetInputNode()) continue;
    FBranch Branch{Name, Layer->LayerName, Pass};
    const auto* Deferred = Cast<UMovieGraphDeferredRenderPassNode>(Pass);
    Branch.bExact = Deferred && Deferred->bOverride_ViewModeIndex && Deferred->ViewModeIndex == VMI_Unlit;
    if (Pass->bOverride_SpatialSampleCount && !Branch.bExact) Branch.SpatialSamples = std::clamp(Pass->SpatialSampleCount, 1, 64);
    Branches.push_back(Branch);
  }
  if (Branches.empty()) {
    OutError = "Movie Graph khong co nhanh render nao";
    return false;
  }
  if (Outputs.empty()) {
    OutError = "Movie Graph khong co node xuat anh";
    return false;
  }
  if (Width <= 0 || Height <= 0 || EndFrame <= FirstFrame) {
    OutError = Printf("Kich thuoc hoac khoang khung hinh khong hop le (%dx%d)", Width, Height);
    return false;
  }
  return true;
}

bool UMoviePipelineGraphExecutor::Execute(UMoviePipelineExecutorJob* InJob, UWorld* InWorld) {
  Job = InJob;
  World = InWorld;
  ErrorMessage.clear();
  OutputFiles.clear();
  Writes.clear();
  WarmUpDone = NextItem = 0;
  SceneDraws = 0;
  bWarmUpExposureKnown = false;
  Width = 1920;
  Height = 1080;
  WarmUpFrames = 0;
  TemporalSamples = 1;
  FirstFrame = 0;
  EndFrame = 1;
  if (ULevelSequence* Sequence = InJob ? InJob->GetLevelSequence() : nullptr) {
    FirstFrame = Sequence->GetMovieScene()->PlaybackStartFrame;
    EndFrame = Sequence->GetMovieScene()->PlaybackEndFrame;
  }
  bRendering = true;
  TearDownHandle = FWorldDelegates::OnWorldBeginTearDown().Add([this, Weak = TWeakObjectPtr<UObject>(this)](UWorld* Gone) {
    if (Weak.IsValid() && bRendering && Gone == World.Get()) Finish(false, "World da dong trong khi render");
  });
  FString Error;
  if (!InWorld) Error = "Khong tim thay World de render";
  else if (!InJob || !InJob->GetGraphPreset()) Error = "Job khong co Movie Graph";
  else if (!InJob->GetLevelSequence()) Error = "Job khong co Level Sequence";
  else ReadGraph(*InJob->GetGraphPreset(), Error);
  if (!Error.empty()) {
    ErrorMessage = Error;
    if (InWorld) {
      // The caller learns of the failure the way it learns of an end: on a later tick.
      StepTimer = InWorld->GetTimerManager().SetTimerForNextTick(
          FTimerDelegate::CreateWeakLambda(this, [this, Error]() { Finish(false, Error); }));
    } else {
      Finish(false, Error);
    }
    return false;
  }
  RunCommands(true);
  ScheduleStep();
  return true;
}

void UMoviePipelineGraphExecutor::ScheduleStep() {
  if (UWorld* W = World.Get()) {
    // The weak lambda does not run once the executor is gone, and the stored handle lets Finish
    // cancel a pending step.
    StepTimer = W->GetTimerManager().SetTimerForNextTick(FTimerDelegate::CreateWeakLambda(this, [this]() { Step(); }));
  }
}

void UMoviePipelineGraphExecutor::Step() {
  if (!bRendering) return;
  FString Error;
  if (WarmUpDone < WarmUpFrames) {
    ++WarmUpDone;
    if (!RenderWarmUpFrame(Error)) return Finish(false, Error);
  } else if (NextItem < (EndFrame - FirstFrame) * int32(Branches.size())) {
    const int32 Frame = FirstFrame + NextItem / int32(Branches.size());
    const FBranch& Branch = Branches[size_t(NextItem % int32(Branches.size()))];
    ++NextItem;
    if (!RenderBranch(Branch, Frame, Error)) return Finish(false, Error);
  } else if (!CollectFinishedWrites(Error)) {
    return Finish(false, Error);
  } else if (Writes.empty()) {
    return Finish(true, {});
  }
  ScheduleStep();
}

bool UMoviePipelineGraphExecutor::CaptureScene(const FBranch& Branch, double Time, FRenderScene& OutScene,
                                               FString& OutError) {
  UWorld* W = World.Get();
  if (!W) {
    OutError = "Khong tim thay World de render";
    return false;
  }
  MovieScene::EvaluateBindingTracks(*Job->GetLevelSequence(), *W, Time);
  OutScene = FRenderScene();
  SceneCapture::CaptureWorld(*W, nullptr, OutScene);
  if (ACineCameraActor* Camera = MovieScene::FindCutCamera(*Job->GetLevelSequence(), *W)) {
    ApplyCameraView(*Camera->GetCineCameraComponent(), OutScene);
  }
  if (auto* Deferred = Cast<UMovieGraphDeferredRenderPassNode>(Branch.Pass)) {
    if (Branch.bExact) OutScene.View.ViewMode = EViewMode::Unlit;
    if (Deferred->bOverride_bDisableToneCurve && Deferred->bDisableToneCurve) OutScene.PostProcess.bToneMapping = false;
  }
  return true;
}

bool UMoviePipelineGraphExecutor::BranchSettings(const FBranch& Branch, FRenderSettings& OutSettings,
                                                 FString& OutError) const {
  OutSettings = GetRenderSettingsFromConsole();
  // Flat colours are drawn at the output size: an upscale would blend them.
  if (Branch.bExact) OutSettings.ScreenPercentage = 100.f;
  const int32 MaxSide = MoviePipeline::GetMaxRenderSize();
  // The renderer draws a tiled pass as one frame; it lowers the percentage rather than exceed the device.
  const auto* Tiled = Cast<UMovieGraphDeferredRenderPassNode>(Branch.Pass);
  if (Tiled && Tiled->bOverride_bEnableHighResolutionTiling && Tiled->bEnableHighResolutionTiling && MaxSide > 0 &&
      std::max(Width, Height) <= MaxSide) {
    OutSettings.ScreenPercentage =
        std::min(OutSettings.ScreenPercentage, float(std::floor(100.0 * MaxSide / std::max(Width, Height))));
  }
  const int64 SceneWidth = int64(std::ceil(double(Width) * OutSettings.ScreenPercentage / 100.0 - 1e-6));
  const int64 SceneHeight = int64(std::ceil(double(Height) * OutSettings.ScreenPercentage / 100.0 - 1e-6));
  if (MaxSide <= 0 || std::max<int64>(Width, Height) > MaxSide || std::max(SceneWidth, SceneHeight) > MaxSide) {
    OutError = Printf("Anh %dx%d (%lldx%lld o %.0f%%) vuot gioi han GPU %d px", Width, Height, (long long)SceneWidth,
                      (long long)SceneHeight, OutSettings.ScreenPercentage, MaxSide);
    return false;
  }
  return true;
}

FRenderTarget* UMoviePipelineGraphExecutor::FrameTarget(FString& OutError) {
  if (!OutputTarget || OutputTarget->GetWidth() != Width || OutputTarget->GetHeight() != Height) {
    OutputTarget = FRenderTarget::Create(Width, Height, OutError);
  }
  return OutputTarget.get();
}

bool UMoviePipelineGraphExecutor::RenderWarmUpFrame(FString& OutError) {
  // The first frame, drawn and dropped, so that what builds up over frames (shader programs,
  // shadow maps, textures, exposure) is in place before the first written frame. Once the
  // exposure no longer moves from one warm-up frame to the next (at once for a fixed exposure
  // or flat colours) the rest would be the same frame again: they are skipped.
  const FBranch& Branch = Branches.front();
  if (Cast<UMovieGraphDeferredPanoramicNode>(Branch.Pass)) return true;
  FRenderScene Scene;
  FRenderSettings Settings;
  if (!CaptureScene(Branch, double(FirstFrame), Scene, OutError) || !BranchSettings(Branch, Settings, OutError)) {
    return false;
  }
  FSceneRenderer* Renderer = MoviePipeline::AcquireRenderer(OutError);
  if (!Renderer) return false;
  FRenderTarget* Target = FrameTarget(OutError);
  if (!Target) return false;
  ++SceneDraws;
  if (!Renderer->Render(Scene, Settings, *Target)) {
    OutError = Renderer->GetLastError();
    return false;
  }
  const EAutoExposureMethod Method = Scene.PostProcess.AutoExposureMethod.value_or(Settings.DefaultAutoExposureMethod);
  float Exposure = 0;
  const bool bAdapts = Scene.View.ViewMode != EViewMode::Unlit && Method != EAutoExposureMethod::Manual &&
                       Renderer->GetLastEyeAdaptationExposure(Exposure);
  if (!bAdapts || (bWarmUpExposureKnown && std::fabs(Exposure - WarmUpExposure) <= 1e-3f * std::fabs(Exposure))) {
    WarmUpDone = WarmUpFrames;
  }
  WarmUpExposure = Exposure;
  bWarmUpExposureKnown = bAdapts;
  return true;
}

bool UMoviePipelineGraphExecutor::RenderBranch(const FBranch& Branch, int32 Frame, FString& OutError) {
  const int32 Temporal = Branch.bExact ? 1 : TemporalSamples;
  const int32 Spatial = Branch.SpatialSamples;
  auto Image = std::make_shared<FImage>();
  FRenderScene Scene;
  if (const auto* Panoramic = Cast<UMovieGraphDeferredPanoramicNode>(Branch.Pass)) {
    if (!CaptureScene(Branch, double(Frame), Scene, OutError)) return false;
    const FRenderSettings Settings = GetRenderSettingsFromConsole();
    SceneDraws += int64(MoviePipelinePanoramic::PanesFor(*Panoramic, Scene.View.Rotation.Yaw, Width).size()) *
                  MoviePipelinePanoramic::PaneSamples(*Panoramic);
    return MoviePipelinePanoramic::RenderSceneFrame(*Panoramic, Scene, Settings, Width, Height, *Image, OutError) &&
           QueueImageWrites(Branch, Frame, Image, OutError);
  }
  FRenderSettings Settings;
  if (!BranchSettings(Branch, Settings, OutError)) return false;
  FSceneRenderer* Renderer = MoviePipeline::AcquireRenderer(OutError);
  if (!Renderer) return false;
  FRenderTarget* Target = FrameTarget(OutError);
  if (!Target) return false;
  for (int32 T = 0; T < Temporal; ++T) {
    if (!CaptureScene(Branch, MoviePipeline::TemporalSampleTime(Frame, T, Temporal), Scene, OutError)) return false;
    SceneDraws += Spatial;
    if (!MoviePipeline::RenderSpatialSamples(*Renderer, Scene, Settings, *Target, T * Spatial, Spatial,
                                             Temporal * Spatial, OutError)) {
      return false;
    }
  }
  // The sequence stays at the frame itself between frames.
  if (Temporal > 1) MovieScene::EvaluateBindingTracks(*Job->GetLevelSequence(), *World.Get(), double(Frame));
  Image->Width = Width;
  Image->Height = Height;
  if (!Target->ReadPixelsBGRA(Image->BGRA) || !Image->IsValid()) {
    OutError = "Khong doc duoc anh da render";
    return false;
  }
  return QueueImageWrites(Branch, Frame, Image, OutError);
}

bool UMoviePipelineGraphExecutor::QueueImageWrites(const FBranch& Branch, int32 Frame,
                                                   const std::shared_ptr<FImage>& Image, FString& OutError) {
  for (UMovieGraphImageSequenceOutputNode* Output : Outputs) {
    FString Name = Output->FileNameFormat;
    // Later replacements also scan text put in by earlier ones, so a branch name that contains
    // {layer_name} is expanded too.
    Name = ReplaceAll(Name, "{branch_name}", Branch.Name);
    Name = ReplaceAll(Name, "{layer_name}", Branch.LayerName);
    Name = ReplaceAll(Name, "{sequence_name}", Job->GetLevelSequence()->GetName());
    // Pads to at least four digits: 7 becomes 0007, while 12345 keeps all five.
    Name = ReplaceAll(Name, "{frame_number}", Printf("%04d", Frame));
    const FString Path = FPaths::Combine(OutputDirectory, Name + "." + Output->GetExtension());
    if (!bOverwrite && FPaths::FileExists(Path)) continue;
    // A failed create is accepted when the directory is there anyway.
    if (!IFileManager::Get().MakeDirectory(OutputDirectory, true) && !FPaths::DirectoryExists(OutputDirectory)) {
      OutError = Printf("Khong tao duoc thu muc %s", OutputDirectory.c_str());
      return false;
    }
    const FString Extension = Output->GetExtension();
    // The task holds its own copies of the strings and shares the image, so the pixels live until
    // the last write of this frame ends. It touches neither the executor nor the output node from
    // the pool thread.
    Writes.push_back({Path, Async(EAsyncExecution::ThreadPool, [Path, Extension, Image]() { return WriteImage(Path, Extension, *Image); })});
  }
  return true;
}

bool UMoviePipelineGraphExecutor::CollectFinishedWrites(FString& OutError) {
  for (auto It = Writes.begin(); It != Writes.end();) {
    // A zero wait only polls, so a slow disk does not hold up the tick; unfinished writes are
    // tried again on the next step. OutputFiles therefore follows the order of collection, which
    // may differ from frame order.
    if (It->Done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++It;
      continue;
    }
    // get() uses up the future, so after a failure this entry stays in Writes with an invalid one.
    if (!It->Done.get()) {
      OutError = Printf("Khong ghi duoc file %s", It->Path.c_str());
      return false;
    }
    OutputFiles.push_back(It->Path);
    It = Writes.erase(It);
  }
  return true;
}

void UMoviePipelineGraphExecutor::RunCommands(bool bStart) {
  if (!Commands) return;
  // The loop runs over a copy, so a command that changes the list cannot disturb it.
  const std::vector<FString> Lines = bStart ? Commands->StartConsoleCommands : Commands->EndConsoleCommands;
  for (const FString& Line : Lines) IConsoleManager::Get().ProcessUserConsoleInput(Line, World.Get());
}

void UMoviePipelineGraphExecutor::Finish(bool bSuccess, const FString& Error) {
  if (!bRendering) return;
  for (FWrite& W : Writes) {
    if (W.Done.valid()) W.Done.wait();
  }
  Writes.clear();
  // What only a running job needs goes with it.
  OutputTarget.reset();
  FString NoRenderer;
  FSceneRenderer* Renderer = SceneDraws > 0 ? MoviePipeline::AcquireRenderer(NoRenderer) : nullptr;
  if (Renderer) Renderer->ReleaseSampleTarget();
  if (UWorld* W = World.Get()) W->GetTimerManager().ClearTimer(StepTimer);
  FWorldDelegates::OnWorldBeginTearDown().Remove(TearDownHandle);
  TearDownHandle.Reset();
  RunCommands(false);
  bRendering = false;
  ErrorMessage = bSuccess ? FString() : Error;
  if (!bSuccess) D2_LOG(LogMovieRenderPipeline, Warning, "Render job failed: %s", Error.c_str());
  FinishedEvent.Broadcast(this, bSuccess);
}

float UMoviePipelineGraphExecutor::GetStatusProgress() const {
  // The extra 1 in the total stands for the finish. With 2 warm-up frames, 5 frames and 2 branches
  // the total is 13: once everything is rendered but files are pending, progress is 12/13, and
  // Finish brings it to 1.
  const int32 Items = (EndFrame - FirstFrame) * int32(Branches.size());
  const int32 Total = WarmUpFrames + Items + 1;
  const int32 Done = WarmUpDone + NextItem + (bRendering ? 0 : 1);
  return Total > 0 ? std::clamp(float(Done) / float(Total), 0.f, 1.f) : 0.f;
}

// An error that Execute has already stored stays hidden until Finish clears bRendering.
FString UMoviePipelineGraphExecutor::GetStatusMessage() const { return bRendering ? FString() : ErrorMessage; }

void UMoviePipelineGraphExecutor::BeginDestroy() {
  // Destruction in the middle of a job waits for the queued writes but runs no end commands and
  // sends no finished event.
  for (FWrite& W : Writes) {
    if (W.Done.valid()) W.Done.wait();
  }
  Writes.clear();
  if (TearDownHandle.IsValid()) FWorldDelegates::OnWorldBeginTearDown().Remove(TearDownHandle);
  Super::BeginDestroy();
}
