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

namespace Dunivo2Render {
void PlaceRenderCameraAtPlayerView(ULevelSequence* Sequence, UObject* Requester, bool bUseViewRotation,
                                   bool bBindCameraCut);
ACineCameraActor* GetOrSpawnRenderCamera(UWorld* World, const FVector& Location, const FRotator& Rotation,
                                         float FieldOfView);
ACineCameraActor* FindRenderCamera(UWorld* World);
void DestroyRenderCameras(UWorld* World, ACineCameraActor* CameraToKeep);
void BindRenderCameraToSequence(ULevelSequence* Sequence, ACineCameraActor* Camera, UWorld* World);
FGuid FindCameraBindingGuid(const UMovieScene* MovieScene);
bool FindPlayerStartView(UWorld* World, FVector& OutLocation, FRotator& OutRotation);
void HookCameraRebindOnNextFrame();
void RestorePlayerView(UWorld* World);
}  // namespace Dunivo2Render
