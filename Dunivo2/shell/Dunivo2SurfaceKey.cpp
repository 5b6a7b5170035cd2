#include "Dunivo2/shell/Dunivo2SurfaceKey.h"

#include "engine/core/StringUtil.h"
#include "engine/world/Actor.h"
#include "engine/world/ActorComponent.h"
#include "engine/world/World.h"

namespace {
const FName* FirstSurfaceTag(const std::vector<FName>& Tags) {
  for (const FName& Tag : Tags) {
    if (Str::StartsWith(Tag, "Tuong_", true) || Str::StartsWith(Tag, "San_", true)) return &Tag;
  }
  return nullptr;
}
}  // namespace

FString GetSurfaceKey(const AActor* Actor) {
  if (!Actor) return {};
  if (const FName* Tag = FirstSurfaceTag(Actor->Tags)) return *Tag;
  for (const TObjectPtr<UActorComponent>& Component : Actor->GetOwnedComponents()) {
    if (!Component) continue;
    if (const FName* Tag = FirstSurfaceTag(Component->ComponentTags)) return *Tag;
  }
  return Actor->GetName();
}

AActor* FindSurfaceActor(const UWorld* World, const FString& Key) {
  if (!World || Key.empty()) return nullptr;
  for (TActorIterator<AActor> It(World); It; ++It) {
    AActor* Actor = *It;
    // Both tests run on one actor before the next, so an earlier actor matching by key wins over a
    // later one matching by name.
    if (Str::EqualsIgnoreCase(Actor->GetName(), Key) || Str::EqualsIgnoreCase(GetSurfaceKey(Actor), Key)) return Actor;
  }
  return nullptr;
}

AActor* FindSurfaceOrNamedActor(const UWorld* World, const FString& SurfaceTag, const FString& SourceActorName) {
  if (!World) return nullptr;
  // Two surfaces may share a tag: the one of that name first.
  if (!SurfaceTag.empty() && !SourceActorName.empty()) {
    for (TActorIterator<AActor> It(World); It; ++It) {
      if (Str::EqualsIgnoreCase(It->GetName(), SourceActorName) &&
          (Str::EqualsIgnoreCase(GetSurfaceKey(*It), SurfaceTag) || Str::EqualsIgnoreCase(It->GetName(), SurfaceTag))) {
        return *It;
      }
    }
  }
  if (AActor* ByKey = FindSurfaceActor(World, SurfaceTag)) return ByKey;
  if (SourceActorName.empty()) return nullptr;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (Str::EqualsIgnoreCase(It->GetName(), SourceActorName)) return *It;
  }
  return nullptr;
}
