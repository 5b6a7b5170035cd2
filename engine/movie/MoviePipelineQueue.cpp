/*
 * Keeps the render jobs, starts one at a time and chooses the renderer that draws their frames.
 * AllocateJob makes a job, the caller fills in its map and graph, and RenderJob hands it to a new
 * executor that stays reachable as the active one. The functions in MoviePipeline share a
 * replaceable provider and a size override, and work without the queue objects.
 */
#include "engine/movie/MoviePipelineQueue.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

#include "engine/movie/MoviePipelineGraphExecutor.h"
#include "engine/movie/MovieScene.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

void UMoviePipelineExecutorJob::SetGraphPreset(UMovieGraphConfig* Graph, bool) { GraphPreset = Graph; }

UMoviePipelineExecutorJob* UMoviePipelineQueue::AllocateNewJob() {
  auto* Job = NewObject<UMoviePipelineExecutorJob>(this, NAME_None, RF_Transient);
  Jobs.emplace_back(Job);
  return Job;
}

void UMoviePipelineQueue::DeleteJob(UMoviePipelineExecutorJob* Job) {
  std::erase_if(Jobs, [Job](const TObjectPtr<UMoviePipelineExecutorJob>& J) { return J.Get() == Job; });
}

void UMoviePipelineQueueEngineSubsystem::PostInitProperties() {
  Queue = NewObject<UMoviePipelineQueue>(this, "Queue", RF_Transient);
}

// Created on first use and again if the old object is no longer valid. The root entry keeps it
// alive, as the static pointer lies outside any object.
UMoviePipelineQueueEngineSubsystem* UMoviePipelineQueueEngineSubsystem::Get() {
  static TObjectPtr<UMoviePipelineQueueEngineSubsystem> Subsystem;
  if (!GEngine) return nullptr;
  if (!Subsystem || !IsValid(Subsystem.Get())) {
    Subsystem = NewObject<UMoviePipelineQueueEngineSubsystem>(GetTransientPackage(), "MoviePipelineQueueEngineSubsystem");
    Subsystem->AddToRoot();
  }
  return Subsystem.Get();
}

// A null sequence leaves the queue alone; otherwise the queue is emptied and the new job becomes
// its only entry. The loop walks a copy of the list because DeleteJob erases from the original.
UMoviePipelineExecutorJob* UMoviePipelineQueueEngineSubsystem::AllocateJob(ULevelSequence* Sequence) {
  if (!Sequence || !Queue) return nullptr;
  // Only the running job stays queued; finished ones are dropped.
  for (const auto& Old : std::vector<TObjectPtr<UMoviePipelineExecutorJob>>(Queue->GetJobs())) Queue->DeleteJob(Old.Get());
  UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob();
  Job->SetLevelSequence(Sequence);
  Job->SetSequence(Sequence->GetPathName());
  return Job;
}

void UMoviePipelineQueueEngineSubsystem::SetConfiguration(UUserWidget*, bool) {}

// True means that the job was handed to an executor, not that rendering began: the result of
// Execute is dropped, and a failure has to be read from the active executor.
bool UMoviePipelineQueueEngineSubsystem::RenderJob(UMoviePipelineExecutorJob* Job) {
  if (!Job || (ActiveExecutor && ActiveExecutor->IsRendering())) return false;
  auto* Executor = NewObject<UMoviePipelineGraphExecutor>(this, NAME_None, RF_Transient);
  // Stored before Execute, so GetActiveExecutor already returns this executor while the job
  // starts.
  ActiveExecutor = Executor;
  UWorld* World = GEngine ? GEngine->GetCurrentWorld() : nullptr;
  // A job's map may be given as the world's path or its package name; an empty one accepts the
  // current world. On a mismatch the executor receives a null world.
  if (World && !Job->Map.empty() && Job->Map != World->GetPathName() && Job->Map != World->GetPackageName()) World = nullptr;
  Executor->Execute(Job, World);
  return true;
}

namespace MoviePipeline {
namespace {
// A function-local static is built on first use, so a provider can be set even during static
// initialisation.
FRendererProvider& Provider() {
  static FRendererProvider P;
  return P;
}
int32 GMaxRenderSizeOverride = 0;
}  // namespace

void SetRendererProvider(FRendererProvider InProvider) { Provider() = std::move(InProvider); }

// Tries the provider, then the current window context, then the shared headless one. A provider's
// result is final, even when it is null.
FSceneRenderer* AcquireRenderer(FString& OutError) {
  if (Provider()) return Provider()(OutError);
  // A window's context is current between its frames: draw there, where its textures live.
  if (SDL_GLContext Window = SDL_GL_GetCurrentContext()) {
    // OpenGL objects belong to a context, so each window context gets a renderer of its own.
    static std::map<SDL_GLContext, std::unique_ptr<FSceneRenderer>> WindowRenderers;
    std::unique_ptr<FSceneRenderer>& Renderer = WindowRenderers[Window];
    if (!Renderer) Renderer = std::make_unique<FSceneRenderer>();
    return Renderer.get();
  }
  FHeadlessRenderContext* Context = GetSharedHeadlessContext(&OutError);
  if (!Context || !Context->MakeCurrent()) {
    // Keeps a more precise message from the headless context if there is one.
    if (OutError.empty()) OutError = "Khong co OpenGL context de render";
    return nullptr;
  }
  static std::unique_ptr<FSceneRenderer> Renderer;
  if (!Renderer) Renderer = std::make_unique<FSceneRenderer>();
  return Renderer.get();
}

void SetMaxRenderSizeOverride(int32 MaxSide) { GMaxRenderSizeOverride = std::max(0, MaxSide); }

// Acquires a renderer first so that a context is current when the device limit is read; 0 means
// there is none. The override can only lower the limit: with a device limit of 16384, 4096 gives
// 4096 and 32768 gives 16384.
int32 GetMaxRenderSize() {
  FString Error;
  if (!AcquireRenderer(Error)) return 0;
  const int32 Device = GetMaxRenderTargetSize();
  return GMaxRenderSizeOverride > 0 ? std::min(Device, GMaxRenderSizeOverride) : Device;
}
}  // namespace MoviePipeline
