#pragma once
// State that lives exactly as long as one world: made on the first
// UWorld::GetSubsystem<T>() and ended when the world is torn down.
#include "engine/core/object/Object.h"

class UWorldSubsystem : public UObject {
  D2_CLASS(UWorldSubsystem, UObject)
 public:
  UWorld* GetWorld() const override;
};
