#pragma once
// The render camera "Dunivo2_RenderCamera": a cine camera placed at the player's view
// and bound into the temporary level sequence that the render queue plays.
#include "engine/core/math/Rotator.h"
#include "engine/core/math/Vector.h"
#include "engine/io/time/Guid.h"

class UObject;
class UWorld;
class ULevelSequence;
class UMovieScene;
class ACineCameraActor;
class UDunivo2RenderJobs;
struct FDunivo2RenderState;

namespace Dunivo2Render {
// The camera and its binding are kept in the render state S.
void PlaceRenderCameraAtPlayerView(FDunivo2RenderState& S, ULevelSequence* Sequence, UObject* Requester,
                                   bool bUseViewRotation, bool bBindCameraCut);
ACineCameraActor* GetOrSpawnRenderCamera(FDunivo2RenderState& S, UWorld* World, const FVector& Location,
                                         const FRotator& Rotation, float FieldOfView);
ACineCameraActor* FindRenderCamera(UWorld* World);
void DestroyRenderCameras(FDunivo2RenderState& S, UWorld* World, ACineCameraActor* CameraToKeep);
void BindRenderCameraToSequence(FDunivo2RenderState& S, ULevelSequence* Sequence, ACineCameraActor* Camera,
                                UWorld* World);
FGuid FindCameraBindingGuid(const UMovieScene* MovieScene);
bool FindPlayerStartView(UWorld* World, FVector& OutLocation, FRotator& OutRotation);
void HookCameraRebindOnNextFrame(UDunivo2RenderJobs& Jobs);
void RestorePlayerView(FDunivo2RenderState& S, UWorld* World);
}  // namespace Dunivo2Render
