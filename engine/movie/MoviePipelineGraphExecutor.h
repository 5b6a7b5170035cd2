#pragma once
// Renders one job of the queue on the game thread: the graph's start commands, the
// warm-up frames (one per tick), then one branch of one frame per tick into an
// off-screen target at the output size, whose pixels the thread pool encodes and
// writes; the end commands run when the job ends, whether it succeeded or failed.
#include <future>
#include <memory>
#include <vector>

#include "engine/core/time/TimerManager.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"


struct FImage;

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
  void BeginDestroy() override;

 private:
  struct FBranch {
    FString Name;
    FString LayerName;
    UMovieGraphRenderPassNode* Pass = nullptr;
  };
  struct FWrite {
    FString Path;
    std::future<bool> Done;
  };
  bool ReadGraph(UMovieGraphConfig& Graph, FString& OutError);
  void ScheduleStep();
  void Step();
  bool RenderBranch(const FBranch& Branch, int32 Frame, FString& OutError);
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
  int32 FirstFrame = 0, EndFrame = 1;
  bool bOverwrite = true;

  // Progress.
  int32 WarmUpDone = 0;
  int32 NextItem = 0;  // frame-major index over (frame, branch)
  std::vector<FWrite> Writes;
  std::vector<FString> OutputFiles;
};
