#pragma once
// The densest packaged room for benchmarks, loaded from its level and captured from its player start.
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "engine/render/RenderScene.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/level/LevelLoader.h"
#include "engine/world/render/SceneCapture.h"

// The densest packaged room (most triangles, then most lights), captured from its player start.
struct FRoomScene {
  FString Name;
  FRenderScene Scene;
  int64 Triangles = 0;
  bool bLoaded = false;
  UWorld* World = nullptr;  // kept loaded
};

// Tiled: every wall and floor carries projected tiles (60x30, grout, stagger), as a finished design does.
inline FRoomScene LoadDensestRoom(bool bTiled) {
  FRoomScene Best;
  for (const char* Stem : {"LV_NhaBep", "LV_PhongKhach", "LV_PhongNgu", "LV_PhongTam"}) {
    UWorld* World = NewObject<UWorld>(nullptr, FString("BenchRoom_") + Stem);
    World->AddToRoot();
    World->SetPackageName(FString("/Game/LevelMap/") + Stem);
    UClass* GameModeClass = nullptr;
    FString Error;
    if (!LevelLoader::LoadLevel(*World, FString("/Game/LevelMap/") + Stem, GameModeClass, Error)) continue;
    FRoomScene Room;
    Room.Name = Stem;
    Room.World = World;
    if (bTiled) {
      for (TActorIterator<AActor> It(World); It; ++It) {
        if (It->ActorHasTag("Tuong") || It->ActorHasTag("San")) {
          ApplyGachChieuToActor(*It, FVector2D(60, 30), 0.3f, 1, 0.5f, 0.f, nullptr);
        }
      }
    }
    SceneCapture::CaptureWorld(*World, nullptr, Room.Scene);
    for (TActorIterator<APlayerStart> It(World); It; ++It) {
      const FVector L = It->GetActorLocation();
      const FRotator R = It->GetActorRotation();
      Room.Scene.View.Location = {L.X, L.Y, L.Z};
      Room.Scene.View.Rotation = {R.Pitch, R.Yaw, R.Roll};
    }
    for (const FRenderPrimitive& P : Room.Scene.Primitives) {
      if (P.Mesh) Room.Triangles += int64(P.Mesh->GetNumTriangles()) * int64(P.Transforms.size());
    }
    for (FRenderLight& Light : Room.Scene.Lights) Light.bVisible = true;  // all of its lights on
    Room.Scene.Fog.bEnabled = true;
    Room.bLoaded = true;
    if (!Best.bLoaded || Room.Triangles > Best.Triangles ||
        (Room.Triangles == Best.Triangles && Room.Scene.Lights.size() > Best.Scene.Lights.size())) {
      Best = std::move(Room);
    }
  }
  return Best;
}

