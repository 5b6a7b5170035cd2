#pragma once
// The surface mask: after a beauty still, a second render-queue job from the same camera
// draws every surface unlit in its flat Material ID colour, and the colour legend is
// written beside it. The job record lives in the render state (SurfaceMaskJob) of the render jobs.
#include "Dunivo2/render/Dunivo2RenderState.h"

class UObject;
class UMovieGraphConfig;
class UMoviePipelineQueueEngineSubsystem;
class UDunivo2RenderJobs;

namespace Dunivo2Render {
// Replaces any job with a new one in phase 0 and readies the Material ID material.
void CreateSurfaceMaskJob(FDunivo2RenderState& S, UObject* Requester, UWorld* World, ULevelSequence* Sequence,
                          const FString& Folder, const FString& Name, const FString& MaskPath, int32 Width,
                          int32 Height, int32 SpatialSamples);
// With a job: listens to the active executor's finished event (instead of an earlier one).
void WatchSurfaceMaskExecutor(UDunivo2RenderJobs& Jobs, UMoviePipelineQueueEngineSubsystem& Queue);
void OnSurfaceMaskExecutorFinished(UDunivo2RenderJobs& Jobs, UMoviePipelineExecutorBase* Executor, bool bSuccess);
// Starts the second job; false with the reason.
bool StartSurfaceMaskPhase(UDunivo2RenderJobs& Jobs, FDunivo2SurfaceMaskJob& Job, FString& OutError);
// The unlit "surface_mask_branch", the globals chain and the colour switch commands.
bool BuildSurfaceMaskGraph(UMovieGraphConfig* Graph, const FString& Folder, const FString& Name, int32 Width,
                           int32 Height, FString& OutError);
// Puts the colours back; on success writes the legend and the final status. Deletes the job.
// A failure with a reason (the beauty image exists) leaves "Render 360 loi: <reason>" as final status.
void FinishSurfaceMask(UDunivo2RenderJobs& Jobs, bool bSuccess, const FString& FailureReason = FString());

// Bodies of "Dunivo2.ApplySurfaceMaskOverrides" and "Dunivo2.RestoreSurfaceMaskOverrides", on the
// render jobs of the running engine.
void ApplySurfaceMaskOverridesCommand();
void RestoreSurfaceMaskOverridesCommand();
}  // namespace Dunivo2Render
