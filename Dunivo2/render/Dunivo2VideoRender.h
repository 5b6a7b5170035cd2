#pragma once
// The recorded video job: a camera path (one location and rotation per frame) played
// by a temporary level sequence, rendered frame by frame through the render queue into
// a temporary folder of PNG frames, then encoded (Dunivo2VideoEncode.h). A 0.25-second
// poll on the game thread moves the job from phase to phase. One job at a time.
//
// Entry points (static members of UDunivo2RenderBlueprintLibrary):
//   bool StartRecordedVideoRender(UObject* WorldContextObject, const std::vector<FVector>& CameraLocations,
//       const std::vector<FRotator>& CameraRotations, float FieldOfView, int32 Fps, int32 Width, int32 Height,
//       const FString& SaveDirectory, const FString& FileName, EDunivo2VideoOutputKind OutputKind,
//       EDunivo2AnimatedFormat AnimatedFormat, bool bPingPong, int32 SpatialSamples, int32 TemporalSamples,
//       bool bUsePathTracer, int32 AntiAliasingMode, FString& OutExpectedPath);
//   void GetVideoRenderStatus(const UObject* WorldContextObject, bool& bBusy, float& Progress,
//       FString& StatusMessage, FString& LastOutputPath);
#include <vector>

#include "Dunivo2/render/Dunivo2RenderCallbacks.h"
#include "Dunivo2/render/Dunivo2VideoEncode.h"
#include "engine/core/math/Rotator.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/Delegates.h"
#include "engine/core/time/TimerManager.h"
#include "engine/io/time/Guid.h"

class UObject;
class UWorld;
class ULevelSequence;
class UMoviePipelineExecutorBase;
class UDunivo2RenderJobs;

enum class EDunivo2VideoJobPhase : uint8 { Idle = 0, RenderingFrames = 1, Encoding = 2, Done = 3, Failed = 4 };
D2_ENUM(EDunivo2VideoJobPhase, Idle, RenderingFrames, Encoding, Done, Failed)

// The video job state (game thread only; kept by UDunivo2RenderJobs), separate from the still-render state.
struct FDunivo2VideoJobState {
  EDunivo2VideoJobPhase VideoPhase = EDunivo2VideoJobPhase::Idle;
  float VideoProgress = 0.f;     // 0..1
  FString VideoStatusText;
  FString VideoLastOutputPath;   // emptied when a job starts
  FDunivo2VideoJobParams VideoJob;
  // The looping phase poll in the world of the job.
  FDunivo2WorldTimer PollTimer;
  // The executor of the frames, watched for a failed or cancelled render.
  FDunivo2ExecutorBinding FramesExecutor;
  bool bFramesFailed = false;
  FString FramesFailure;

  // Takes the poll timer and the executor binding out of the engine.
  void ReleaseCallbacks();
};

namespace Dunivo2Render {
inline constexpr const char* VideoTemplateSequencePath = "/Game/Dunivo2/Render/Render_View.Render_View";
inline constexpr float VideoPollSeconds = 0.25f;
inline constexpr int32 VideoWarmUpFrames = 16;

// The temporary sequence whose camera binding follows the samples (one per display frame,
// n = the shorter list). Null with OutMessage set on failure (OutBindingGuid stays zero).
ULevelSequence* BuildVideoLevelSequence(const std::vector<FVector>& CameraLocations,
                                        const std::vector<FRotator>& CameraRotations, float FieldOfView, int32 Fps,
                                        FGuid& OutBindingGuid, FString& OutMessage);
// Next key of an angle so that the curve stays continuous: PreviousKey plus the change from
// PreviousAngle to Angle taken into (-180, 180].
double UnwindAngle(double PreviousKey, double PreviousAngle, double Angle);

// Names and places of a job.
FString MakeVideoOutputFolder(const FString& SaveDirectory);
FString MakeVideoBaseName(const FString& FileName);
FString MakeVideoFramesFolder(const FString& BaseName);
FString MakeVideoOutputPath(const FString& OutputFolder, const FString& BaseName, EDunivo2VideoOutputKind Kind,
                            EDunivo2AnimatedFormat Format);

// Looping 0.25-second poll on the world of the context object, for the job of its game instance.
void StartVideoPollTimer(UObject* WorldContextObject);
void PollVideoRenderJob(UDunivo2RenderJobs& Jobs, const TWeakObjectPtr<UWorld>& World);
// The game-thread end of a job, with the encoder's result.
void FinishVideoEncode(UDunivo2RenderJobs& Jobs, FDunivo2VideoEncodeResult Result);
}  // namespace Dunivo2Render
