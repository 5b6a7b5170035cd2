#pragma once
// Data assets: objects whose reflected members are read from a JSON content file.
#include "engine/core/object/Object.h"

class UDataAsset : public UObject {
  D2_CLASS(UDataAsset, UObject)
};

class UPrimaryDataAsset : public UDataAsset {
  D2_CLASS(UPrimaryDataAsset, UDataAsset)
};
