/*
 * Gives the world layer its shared vocabulary: why play ends, how movable a component is, and how
 * transforms are treated on teleport, attach and detach. The rule structs bundle these enums into
 * values that callers pass around, with named constants for the usual combinations.
 */
#pragma once
// Small shared types of the world layer.
#include "engine/core/CoreTypes.h"
#include "engine/core/object/Object.h"

class UWorld;

enum class EEndPlayReason : uint8 { Destroyed, LevelTransition, EndPlayInEditor, RemovedFromWorld, Quit };

namespace EComponentMobility {
// A plain enum inside a namespace: values are written EComponentMobility::Movable yet still
// convert to integers implicitly.
enum Type : uint8 { Static = 0, Stationary = 1, Movable = 2 };
}

enum class ETeleportType : uint8 { None, TeleportPhysics, ResetPhysics };

enum class EAttachmentRule : uint8 { KeepRelative, KeepWorld, SnapToTarget };

struct FAttachmentTransformRules {
  EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
  EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
  EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;
  bool bWeldSimulatedBodies = false;

  FAttachmentTransformRules() = default;
  // Applies one rule to location, rotation and scale alike; set the fields separately for a mix.
  FAttachmentTransformRules(EAttachmentRule Rule, bool bWeld) : LocationRule(Rule), RotationRule(Rule), ScaleRule(Rule), bWeldSimulatedBodies(bWeld) {}
  // A struct is incomplete inside its own body, so these constants are only declared here and need
  // one definition in a .cpp.
  static const FAttachmentTransformRules KeepRelativeTransform;
  static const FAttachmentTransformRules KeepWorldTransform;
  static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
  static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

enum class EDetachmentRule : uint8 { KeepRelative, KeepWorld };
struct FDetachmentTransformRules {
  EDetachmentRule Rule = EDetachmentRule::KeepRelative;
  static const FDetachmentTransformRules KeepRelativeTransform;
  static const FDetachmentTransformRules KeepWorldTransform;
};

// Registers a class at start-up so that levels and subsystem discovery find it by name:
//   D2_AUTO_REGISTER_CLASS(AMyActor);   (at namespace scope in a .cpp)
#define D2_AUTO_REGISTER_CLASS(Class) \
  static UClass* const D2AutoRegistered_##Class [[maybe_unused]] = Class::StaticClass()
