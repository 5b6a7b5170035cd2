#pragma once
// Tag tests that tell walls, floors and generated tile walls apart.
#include "engine/core/CoreTypes.h"

class AActor;
class UWorld;
class UObject;
struct FHitResult;

// The uint8 form of EDunivo2BeMatSurfaceFilter that the surface, paint and tile-image calls take.
namespace EDunivo2SurfaceFilter {
enum : uint8 { WallsAndFloors = 0, Walls = 1, Floors = 2 };
}

// One of the actor's tags, else one of its components' tags, contains Text ignoring case.
bool HasTagContaining(const AActor* Actor, const FString& Text);
bool IsWallSurfaceActor(const AActor* Actor);
bool IsFloorSurfaceActor(const AActor* Actor);
// "Tuong": wall test; "San": floor test; other texts: HasTagContaining.
bool ActorHasSurfaceTag(const AActor* Actor, const FString& TagText);
// Never true for generated tile-wall geometry.
bool ActorMatchesSurfaceFilter(const AActor* Actor, uint8 Filter);
bool IsGeneratedTileWallActor(const AActor* Actor);
// The rest of the first tag starting with "TileWallSource_", else empty.
FString GetTileWallSourceName(const AActor* Actor);
// First actor of the world whose object name equals Name ignoring case (live actors only).
AActor* FindWorldActorByName(const UWorld* World, const FString& Name);
// The source surface of a generated tile actor passes the filter (the world comes from WorldContext, the controller).
bool TileActorMatchesSurfaceFilter(const UObject* WorldContext, const AActor* TileActor, uint8 Filter);
// The surface a hit on a generated tile instance stands for; with TagText only when it carries that tag.
AActor* FindTileWallSourceActorForHit(const UWorld* World, const FHitResult& Hit, const FString* TagText = nullptr);
