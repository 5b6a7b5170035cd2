#pragma once
// The checked, in-memory form of a level file.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/WorldTypes.h"

namespace LevelReading {
struct FTransformDesc {
  FVector Location;
  FRotator Rotation;
  FVector Scale = FVector::OneVector;
};

struct FComponentDesc {
  UClass* Class = nullptr;
  FName Name;
  FName AttachTo;
  std::vector<FName> Tags;
  bool bHasTransform = false;
  FTransformDesc Transform;
  EComponentMobility::Type Mobility = EComponentMobility::Movable;
  UStaticMesh* Mesh = nullptr;
  std::vector<UMaterialInterface*> Materials;  // null keeps the mesh's slot material
  std::vector<FTransformDesc> Instances;
  bool bHasColor = false;
  FLinearColor Color;
  nlohmann::json Json;  // the component's object, every key type-checked
};

struct FActorDesc {
  UClass* Class = nullptr;
  FName Name;
  std::vector<FName> Tags;
  bool bHidden = false;
  FTransformDesc Transform;
  std::vector<FComponentDesc> Components;
  nlohmann::json Properties;  // reflected members of the actor class, or null
};

struct FLevelDesc {
  UClass* GameModeClass = nullptr;
  std::vector<FActorDesc> Actors;
};

// False with a reason for text that is not a complete, well-formed level.
bool ParseLevel(const FString& Text, FLevelDesc& OutLevel, FString& OutError);
}  // namespace LevelReading
