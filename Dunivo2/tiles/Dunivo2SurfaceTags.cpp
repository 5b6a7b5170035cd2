#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"

#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/core/StringUtil.h"
#include "engine/world/ActorComponent.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/collision/CollisionTypes.h"

bool HasTagContaining(const AActor* Actor, const FString& Text) {
  if (!Actor) return false;
  for (const FName& Tag : Actor->Tags) {
    // A substring is enough, so a tag such as "San_01" counts as "San".
    if (Str::Contains(Tag, Text, true)) return true;
  }
  for (const auto& Component : Actor->GetOwnedComponents()) {
    if (!Component) continue;
    for (const FName& Tag : Component->ComponentTags) {
      if (Str::Contains(Tag, Text, true)) return true;
    }
  }
  return false;
}

bool IsWallSurfaceActor(const AActor* Actor) { return HasTagContaining(Actor, "Tuong"); }

// The wall tag wins: an actor tagged with both is a wall, so the wall and floor tests never both
// hold.
bool IsFloorSurfaceActor(const AActor* Actor) {
  return HasTagContaining(Actor, "San") && !HasTagContaining(Actor, "Tuong");
}

bool ActorHasSurfaceTag(const AActor* Actor, const FString& TagText) {
  if (Str::EqualsIgnoreCase(TagText, "Tuong")) return IsWallSurfaceActor(Actor);
  if (Str::EqualsIgnoreCase(TagText, "San")) return IsFloorSurfaceActor(Actor);
  return HasTagContaining(Actor, TagText);
}

bool IsGeneratedTileWallActor(const AActor* Actor) {
  return Actor && Actor->ActorHasTag(Dunivo2Names::TileWallToolGenerated);
}

static_assert(EDunivo2SurfaceFilter::WallsAndFloors == uint8(EDunivo2BeMatSurfaceFilter::Both) &&
                  EDunivo2SurfaceFilter::Walls == uint8(EDunivo2BeMatSurfaceFilter::Wall) &&
                  EDunivo2SurfaceFilter::Floors == uint8(EDunivo2BeMatSurfaceFilter::Floor));

// Generated tiles are refused before their tags are read, so a tile that carries a wall or floor
// tag is not mistaken for a surface. A filter value other than Walls or Floors accepts both kinds.
bool ActorMatchesSurfaceFilter(const AActor* Actor, uint8 Filter) {
  if (!Actor || IsGeneratedTileWallActor(Actor)) return false;
  if (Filter == EDunivo2SurfaceFilter::Walls) return IsWallSurfaceActor(Actor);
  if (Filter == EDunivo2SurfaceFilter::Floors) return IsFloorSurfaceActor(Actor);
  return IsWallSurfaceActor(Actor) || IsFloorSurfaceActor(Actor);
}

FString GetTileWallSourceName(const AActor* Actor) {
  if (!Actor) return {};
  for (const FName& Tag : Actor->Tags) {
    if (Str::StartsWith(Tag, Dunivo2Names::TileWallSourcePrefix, true)) {
      // "TileWallSource_Wall7" gives "Wall7". The prefix is matched ignoring case, which does not
      // alter the length cut off.
      return Tag.substr(Dunivo2Names::TileWallSourcePrefix.size());
    }
  }
  return {};
}

AActor* FindWorldActorByName(const UWorld* World, const FString& Name) {
  if (!World || Name.empty()) return nullptr;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (Str::EqualsIgnoreCase(It->GetName(), Name)) return *It;
  }
  return nullptr;
}

// A null tile actor passes, as does everything under WallsAndFloors, without any lookup. Under a
// narrower filter the source has to be found, so a tile with no source tag or with a vanished
// surface fails.
bool TileActorMatchesSurfaceFilter(const UObject* WorldContext, const AActor* TileActor, uint8 Filter) {
  if (!TileActor || Filter == EDunivo2SurfaceFilter::WallsAndFloors) return true;
  const FString Source = GetTileWallSourceName(TileActor);
  const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
  if (Source.empty() || !World) return false;
  const AActor* Surface = FindWorldActorByName(World, Source);
  if (!Surface) return false;
  if (Filter == EDunivo2SurfaceFilter::Floors) return IsFloorSurfaceActor(Surface);
  if (Filter == EDunivo2SurfaceFilter::Walls) return IsWallSurfaceActor(Surface);
  return true;
}

AActor* FindTileWallSourceActorForHit(const UWorld* World, const FHitResult& Hit, const FString* TagText) {
  const auto* Instanced = Cast<UInstancedStaticMeshComponent>(Hit.GetComponent());
  // Hit.Item has to be a valid instance index; hits on other kinds of component end here, since
  // the cast gives null.
  if (!World || !Instanced || !Instanced->IsValidInstance(Hit.Item)) return nullptr;
  const AActor* Owner = Instanced->GetOwner();
  if (!IsGeneratedTileWallActor(Owner)) return nullptr;
  const FString Source = GetTileWallSourceName(Owner);
  if (Source.empty()) return nullptr;
  AActor* Surface = FindWorldActorByName(World, Source);
  // A generated tile wall never stands for itself or another generated wall.
  if (!Surface || IsGeneratedTileWallActor(Surface)) return nullptr;
  if (TagText && !ActorHasSurfaceTag(Surface, *TagText)) return nullptr;
  return Surface;
}
