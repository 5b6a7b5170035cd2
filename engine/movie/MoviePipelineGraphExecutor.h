#pragma once
// Renders one job of the queue on the game thread: the graph's start commands, the
// warm-up frames (one render of the first frame per tick, nothing written), then one
// branch of one frame per tick into an off-screen target at the output size: every
// temporal sample (an instant of the shutter) times every spatial sample (a sub-pixel
// jitter) drawn and averaged, whose pixels the thread pool encodes and writes; the end
// commands run when the job ends, whether it succeeded or failed.
#include <future>
#include <memory>
#include <vector>

#include "engine/core/time/TimerManager.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/RenderTarget.h"


struct FImage;
struct FRenderScene;
struct FRenderSettings;

class UMoviePipelineGraphExecutor : public UMoviePipelineExecutorBase {
  D2_CLASS(UMoviePipelineGraphExecutor, UMoviePipelineExecutorBase)
 public:
  // Reads the job's graph and starts; false (with the error message set and the
  // finished event sent on the next tick) when the job cannot render.
  bool Execute(UMoviePipelineExecutorJob* Job, UWorld* World);
  bool IsRendering() const override { return bRendering; }
  float GetStatusProgress() const override;
  FString GetStatusMessage() const override;
  FString GetErrorMessage() const override { return ErrorMessage; }
  // Files written by the last job, in the order they were rendered.
  const std::vector<FString>& GetOutputFiles() const { return OutputFiles; }
  // Scenes the last job drew: warm-up frames and every sample.
  int64 GetSceneDrawCount() const { return SceneDraws; }
  void BeginDestroy() override;

 private:
  struct FBranch {
    FString Name;
    FString LayerName;
    UMovieGraphRenderPassNode* Pass = nullptr;
    int32 SpatialSamples = 1;
    // Flat colours (an unlit pass): one sample at full size, never blended.
    bool bExact = false;
  };
  struct FWrite {
    FString Path;
    std::future<bool> Done;
  };
  bool ReadGraph(UMovieGraphConfig& Graph, FString& OutError);
  void ScheduleStep();
  void Step();
  bool RenderBranch(const FBranch& Branch, int32 Frame, FString& OutError);
  bool RenderWarmUpFrame(FString& OutError);
  FRenderTarget* FrameTarget(FString& OutError);
  // The world at Time through the sequence's camera, as the branch draws it.
  bool CaptureScene(const FBranch& Branch, double Time, FRenderScene& OutScene, FString& OutError);
  // The settings a branch renders with at the output size; false when it does not fit the device.
  bool BranchSettings(const FBranch& Branch, FRenderSettings& OutSettings, FString& OutError) const;
  // One write per image output node, on the thread pool.
  bool QueueImageWrites(const FBranch& Branch, int32 Frame, const std::shared_ptr<FImage>& Image, FString& OutError);
  bool CollectFinishedWrites(FString& OutError);
  void Finish(bool bSuccess, const FString& Error);
  void RunCommands(bool bStart);

  bool bRendering = false;
  FString ErrorMessage;
  TWeakObjectPtr<UWorld> World;
  TObjectPtr<UMoviePipelineExecutorJob> Job;
  FTimerHandle StepTimer;
  FDelegateHandle TearDownHandle;

  // From the graph.
  std::vector<FBranch> Branches;
  std::vector<UMovieGraphImageSequenceOutputNode*> Outputs;
  TObjectPtr<UMovieGraphStartEndConsoleCommands> Commands;
  FString OutputDirectory;
  int32 Width = 1920, Height = 1080;
  int32 WarmUpFrames = 0;
  int32 TemporalSamples = 1;
  int32 FirstFrame = 0, EndFrame = 1;
  bool bOverwrite = true;

  // Progress.
  int32 WarmUpDone = 0;
  int32 NextItem = 0;  // frame-major index over (frame, branch)
  std::vector<FWrite> Writes;
  std::vector<FString> OutputFiles;
  int64 SceneDraws = 0;
  std::unique_ptr<FRenderTarget> OutputTarget;  // at the output size, for every frame of the job
  float WarmUpExposure = 0;
  bool bWarmUpExposureKnown = false;
};
