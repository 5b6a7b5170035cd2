#pragma once
// Single-tile selection: one instance of an instanced mesh, and the selection granularity.
#include "engine/core/object/Reflection.h"
#include "engine/world/StaticMeshComponent.h"

struct FDunivo2SelectedTileInstance {
  TWeakObjectPtr<UInstancedStaticMeshComponent> Component;
  int32 InstanceIndex = -1;
};

enum class EDunivo2ChonMauSelectionMode : uint8 { Tile = 0, Row = 1, Column = 2 };
D2_ENUM(EDunivo2ChonMauSelectionMode, Tile, Row, Column)
