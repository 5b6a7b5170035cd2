#pragma once
// The surface key ties a saved surface record to a wall or floor of the level:
// the actor's first tag starting with "Tuong_" or "San_" (ignoring case), else
// the first such tag of its components in order, else its object name.
#include "engine/core/CoreTypes.h"

class AActor;
class UWorld;

// Empty for no actor.
FString GetSurfaceKey(const AActor* Actor);
// The first actor of the world whose name or surface key equals Key ignoring
// ASCII case; null for an empty key or no match.
AActor* FindSurfaceActor(const UWorld* World, const FString& Key);
// The actor a saved surface names: by surface key, else the first actor whose
// name equals SourceActorName ignoring case.
AActor* FindSurfaceOrNamedActor(const UWorld* World, const FString& SurfaceTag, const FString& SourceActorName);
