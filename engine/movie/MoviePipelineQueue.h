#pragma once
// The render queue: jobs (a level sequence, a map and a graph), the queue subsystem
// that renders one job at a time, and the executor that renders it on the game
// thread, one step per frame, from the world's timer manager.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object/Delegates.h"
#include "engine/movie/MovieGraphConfig.h"
#include "engine/movie/MovieScene.h"

class UWorld;
class UUserWidget;
class UMoviePipelineExecutorBase;
class FSceneRenderer;

class UMoviePipelineExecutorJob : public UObject {
  D2_CLASS(UMoviePipelineExecutorJob, UObject)
 public:
  FString JobName;
  FString Map;  // path of the world to render in
  void SetSequence(const FString& SequencePath) { Sequence = SequencePath; }
  const FString& GetSequencePath() const { return Sequence; }
  void SetGraphPreset(UMovieGraphConfig* Graph, bool bUpdateVariableAssignments = false);
  UMovieGraphConfig* GetGraphPreset() const { return GraphPreset.Get(); }
  // The sequence the job was allocated with (kept alive by the job).
  ULevelSequence* GetLevelSequence() const { return LevelSequence.Get(); }
  void SetLevelSequence(ULevelSequence* InSequence) { LevelSequence = InSequence; }

 private:
  FString Sequence;
  TObjectPtr<UMovieGraphConfig> GraphPreset;
  TObjectPtr<ULevelSequence> LevelSequence;
};

class UMoviePipelineQueue : public UObject {
  D2_CLASS(UMoviePipelineQueue, UObject)
 public:
  UMoviePipelineExecutorJob* AllocateNewJob();
  void DeleteJob(UMoviePipelineExecutorJob* Job);
  const std::vector<TObjectPtr<UMoviePipelineExecutorJob>>& GetJobs() const { return Jobs; }

 private:
  std::vector<TObjectPtr<UMoviePipelineExecutorJob>> Jobs;
};

class UMoviePipelineExecutorBase : public UObject {
  D2_CLASS(UMoviePipelineExecutorBase, UObject)
 public:
  virtual bool IsRendering() const { return false; }
  virtual float GetStatusProgress() const { return 0.f; }
  virtual FString GetStatusMessage() const { return {}; }
  // Why the last job failed (empty after a success).
  virtual FString GetErrorMessage() const { return {}; }
  // (executor, success) once the job has ended.
  TMulticastDelegate<void(UMoviePipelineExecutorBase*, bool)>& OnExecutorFinished() { return FinishedEvent; }

 protected:
  TMulticastDelegate<void(UMoviePipelineExecutorBase*, bool)> FinishedEvent;
};

class UMoviePipelineQueueEngineSubsystem : public UObject {
  D2_CLASS(UMoviePipelineQueueEngineSubsystem, UObject)
 public:
  // The engine's subsystem; null while there is no engine.
  static UMoviePipelineQueueEngineSubsystem* Get();

  UMoviePipelineQueue* GetQueue() const { return Queue.Get(); }
  // A job of the queue for the sequence, or null without one.
  UMoviePipelineExecutorJob* AllocateJob(ULevelSequence* Sequence);
  void SetConfiguration(UUserWidget* ProgressWidgetClass = nullptr, bool bRenderPlayerViewport = false);
  // Starts the job at once; false (nothing started) while another job renders.
  bool RenderJob(UMoviePipelineExecutorJob* Job);
  UMoviePipelineExecutorBase* GetActiveExecutor() const { return ActiveExecutor.Get(); }

  void PostInitProperties() override;

 private:
  TObjectPtr<UMoviePipelineQueue> Queue;
  TObjectPtr<UMoviePipelineExecutorBase> ActiveExecutor;
};

namespace MoviePipeline {
// The renderer the queue draws frames with, its context made current. The application
// sets the one that draws its viewport; unset, the shared headless context's is used.
using FRendererProvider = std::function<FSceneRenderer*(FString& OutError)>;
void SetRendererProvider(FRendererProvider Provider);
FSceneRenderer* AcquireRenderer(FString& OutError);
// Lowers the largest render size the queue accepts (0: the device's own limit), to test the limit.
void SetMaxRenderSizeOverride(int32 MaxSide);
int32 GetMaxRenderSize();
}  // namespace MoviePipeline
