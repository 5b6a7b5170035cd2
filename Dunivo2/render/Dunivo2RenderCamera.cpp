#include "Dunivo2/render/Dunivo2RenderCamera.h"

#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include <cmath>

#include "engine/core/StringUtil.h"
#include "engine/movie/MovieScene.h"
#include "engine/ui/UserWidget.h"
#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"

namespace {
// Any one of tag, exact name ignoring case, or name prefix is enough, so a name with a suffix such
// as "_2" still matches. Actors already being destroyed are refused, because an iterator may still
// yield them.
bool IsRenderCameraActor(const ACineCameraActor* Camera) {
  if (!Camera || Camera->IsActorBeingDestroyed()) return false;
  const FString& Name = Dunivo2Names::RenderCamera;
  return Camera->ActorHasTag(Name) || Str::EqualsIgnoreCase(Camera->GetName(), Name) ||
         Str::StartsWith(Camera->GetName(), Name, true);
}

// A widget's own player wins over the world's first controller, which matters when several players
// share one screen. The result is null when neither exists.
APlayerController* PlayerFor(UObject* Requester, UWorld* World) {
  if (const auto* Widget = Cast<UUserWidget>(Requester)) {
    if (APlayerController* Owner = Widget->GetOwningPlayer()) return Owner;
  }
  return World ? World->GetFirstPlayerController() : nullptr;
}

void PlayerViewPoint(const APlayerController& PC, FVector& Location, FRotator& Rotation, float& Fov) {
  PC.GetPlayerViewPoint(Location, Rotation);
  Fov = PC.PlayerCameraManager ? PC.PlayerCameraManager->GetFOVAngle() : 90.f;
}
}  // namespace

namespace Dunivo2Render {
ACineCameraActor* FindRenderCamera(UWorld* World) {
  if (!World) return nullptr;
  for (TActorIterator<ACineCameraActor> It(World); It; ++It) {
    if (IsRenderCameraActor(*It)) return *It;
  }
  return nullptr;
}

void DestroyRenderCameras(FDunivo2RenderState& S, UWorld* World, ACineCameraActor* CameraToKeep) {
  if (World) {
    std::vector<ACineCameraActor*> Doomed;
    for (TActorIterator<ACineCameraActor> It(World); It; ++It) {
      if (*It != CameraToKeep && IsRenderCameraActor(*It)) Doomed.push_back(*It);
    }
    for (ACineCameraActor* Camera : Doomed) {
      // A fresh name first, so the camera's name is free at once.
      Camera->Rename(Printf("Dunivo2_DestroyedCamera_%llu", (unsigned long long)Camera->GetUniqueID()));
      Camera->Tags.clear();
      Camera->Destroy();
    }
  }
  if (CameraToKeep) {
    S.RenderCamera = CameraToKeep;
  } else {
    S.RenderCamera.Reset();
    S.CameraBindingGuid.Invalidate();
  }
}

ACineCameraActor* GetOrSpawnRenderCamera(FDunivo2RenderState& S, UWorld* World, const FVector& Location,
                                         const FRotator& Rotation, float FieldOfView) {
  if (!World) return nullptr;
  ACineCameraActor* Camera = S.RenderCamera.Get();
  if (!Camera || Camera->GetWorld() != World || Camera->IsActorBeingDestroyed()) {
    Camera = FindRenderCamera(World);
    S.RenderCamera = Camera;
  }
  if (Camera) {
    DestroyRenderCameras(S, World, Camera);
    Camera->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
  } else {
    DestroyRenderCameras(S, World, nullptr);
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    Camera = World->SpawnActor<ACineCameraActor>(Location, Rotation, Params);
    if (!Camera) return nullptr;
    if (!Camera->ActorHasTag(Dunivo2Names::RenderCamera)) Camera->Tags.push_back(Dunivo2Names::RenderCamera);
    S.RenderCamera = Camera;
  }
  Camera->SetActorHiddenInGame(true);
  UCineCameraComponent* Component = Camera->GetCineCameraComponent();
  Component->Filmback.SensorWidth = 24.f;
  Component->Filmback.SensorHeight = S.bSquareFilmback ? 24.f : 13.5f;
  Component->SetFieldOfView(FieldOfView);
  FPostProcessSettings& PP = Component->PostProcessSettings;
  PP.bOverride_AutoExposureMethod = true;
  PP.AutoExposureMethod = S.bRenderAutoExposure ? 0 : 2;
  PP.bOverride_AutoExposureApplyPhysicalCameraExposure = true;
  PP.AutoExposureApplyPhysicalCameraExposure = false;
  PP.bOverride_AutoExposureBias = !S.bRenderAutoExposure || std::abs(S.RenderExposureBias) > 1e-8f;
  PP.AutoExposureBias = S.RenderExposureBias;
  PP.bOverride_MotionBlurAmount = PP.bOverride_SceneFringeIntensity = true;
  PP.bOverride_FilmGrainIntensity = PP.bOverride_LensFlareIntensity = true;
  PP.MotionBlurAmount = PP.SceneFringeIntensity = PP.FilmGrainIntensity = PP.LensFlareIntensity = 0.f;
  PP.bOverride_VignetteIntensity = true;
  PP.VignetteIntensity = S.bGlossyLook && !S.bSquareFilmback ? 0.3f : 0.f;
  PP.bOverride_BloomIntensity = true;
  PP.BloomIntensity = S.bSquareFilmback ? 0.f : S.bGlossyLook ? 0.675f : 0.15f;
  return Camera;
}

// The first camera cut section with a valid guid decides. Failing that, a sole possessable is
// taken; with none or several the guid comes back invalid, as nothing tells which one is the
// camera.
FGuid FindCameraBindingGuid(const UMovieScene* MovieScene) {
  if (!MovieScene) return {};
  if (const UMovieSceneCameraCutTrack* Track = MovieScene->GetCameraCutTrack()) {
    for (const UMovieSceneCameraCutSection* Section : Track->GetAllSections()) {
      if (Section->GetCameraBindingID().Guid.IsValid()) return Section->GetCameraBindingID().Guid;
    }
  }
  return MovieScene->GetPossessableCount() == 1 ? MovieScene->GetPossessable(0).Guid : FGuid();
}

void BindRenderCameraToSequence(FDunivo2RenderState& S, ULevelSequence* Sequence, ACineCameraActor* Camera,
                                UWorld* World) {
  UMovieScene* Scene = Sequence ? Sequence->GetMovieScene() : nullptr;
  if (!Scene || !Camera) return;
  std::vector<FGuid> CameraSpawnables;
  for (int32 I = 0; I < Scene->GetSpawnableCount(); ++I) {
    const FMovieSceneSpawnable& Spawnable = Scene->GetSpawnable(I);
    if (Spawnable.TemplateClass && Spawnable.TemplateClass->IsChildOf(ACineCameraActor::StaticClass())) {
      CameraSpawnables.push_back(Spawnable.Guid);
    }
  }
  FGuid Guid = FindCameraBindingGuid(Scene);
  if (!Guid.IsValid()) Guid = Scene->AddPossessable(Camera->GetName(), ACineCameraActor::StaticClass());
  if (!Guid.IsValid()) return;
  Sequence->BindPossessableObject(Guid, *Camera, World);
  S.CameraBindingGuid = Guid;
  if (UMovieSceneCameraCutTrack* Track = Scene->GetCameraCutTrack()) {
    for (UMovieSceneCameraCutSection* Section : Track->GetAllSections()) {
      Section->SetCameraBindingID({Guid, EMovieSceneObjectBindingSpace::Local});
    }
  }
  for (const FGuid& Spawnable : CameraSpawnables) Scene->RemoveSpawnable(Spawnable);
}

// Takes the first player start the iterator yields. The outputs are left untouched when it returns
// false.
bool FindPlayerStartView(UWorld* World, FVector& OutLocation, FRotator& OutRotation) {
  if (!World) return false;
  for (TActorIterator<APlayerStart> It(World); It; ++It) {
    const USceneComponent* Root = It->GetRootComponent();
    OutLocation = Root ? Root->GetComponentLocation() : It->GetActorLocation();
    OutRotation = Root ? Root->GetComponentRotation() : FRotator();
    return true;
  }
  return false;
}

void PlaceRenderCameraAtPlayerView(FDunivo2RenderState& S, ULevelSequence* Sequence, UObject* Requester,
                                   bool bUseViewRotation, bool bBindCameraCut) {
  UWorld* World = Requester ? Requester->GetWorld() : nullptr;
  if (!Sequence || !World) return;
  APlayerController* PC = PlayerFor(Requester, World);
  if (!PC) return;
  FVector Location;
  FRotator Rotation;
  float Fov = 90.f;
  if (PC->GetPawn()) {
    PlayerViewPoint(*PC, Location, Rotation, Fov);
  } else if (FindPlayerStartView(World, Location, Rotation)) {
    Fov = 120.f;
  } else {
    PlayerViewPoint(*PC, Location, Rotation, Fov);
  }
  if (!bUseViewRotation) Rotation = FRotator();
  ACineCameraActor* Camera = GetOrSpawnRenderCamera(S, World, Location, Rotation, Fov);
  if (!Camera) return;
  if (bBindCameraCut) {
    BindRenderCameraToSequence(S, Sequence, Camera, World);
  } else if (S.CameraBindingGuid.IsValid()) {
    Sequence->BindPossessableObject(S.CameraBindingGuid, *Camera, World);
  }
}

void HookCameraRebindOnNextFrame(UDunivo2RenderJobs& Jobs) {
  FDunivo2RenderState& S = Jobs.Render;
  UnbindBeginFrameHook(S);
  ACineCameraActor* Camera = S.RenderCamera.Get();
  if (!Camera || !S.CameraBindingGuid.IsValid() || !Camera->GetWorld()) return;
  UWorld* World = Camera->GetWorld();
  S.BeginFrameTimer.SetForNextTick(*World, WhileJobsLive(Jobs, [](UDunivo2RenderJobs& J) {
    FDunivo2RenderState& St = J.Render;
    ACineCameraActor* Cam = St.RenderCamera.Get();
    St.BeginFrameTimer.Forget();
    if (!Cam || !Cam->GetWorld()) return;
    for (TActorIterator<ALevelSequenceActor> It(Cam->GetWorld()); It; ++It) {
      It->SetBinding({St.CameraBindingGuid, EMovieSceneObjectBindingSpace::Local}, {Cam}, false);
    }
  }));
}

void RestorePlayerView(FDunivo2RenderState& S, UWorld* World) {
  UnbindBeginFrameHook(S);
  if (!World) return;
  if (APlayerController* PC = World->GetFirstPlayerController()) {
    // The render never takes the player's view, so only input needs putting back.
    PC->ResetIgnoreInputFlags();
  }
  DestroyRenderCameras(S, World, nullptr);
}
}  // namespace Dunivo2Render
