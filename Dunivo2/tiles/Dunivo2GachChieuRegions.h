#pragma once
// Laying and removing projected tiles on the selected regions. The controller owns the
// state (regions, build settings) and forwards here; MarkDirty receives the undo label.
#include <functional>
#include <map>
#include <vector>

#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"
#include "engine/core/StringUtil.h"
#include "engine/core/object/ObjectPtr.h"

class AActor;
class ADunivo2PlayerController;
class UTexture;

// Surface actor object name -> settings it was last laid with.
using FDunivo2GachChieuBuildSettings = std::map<FString, FDunivo2KichThuocSettings, FCaseInsensitiveLess>;
using FDunivo2MarkDirty = std::function<void(const FString& UndoLabel)>;

struct FDunivo2LayResult {
  bool bLaid = false;     // at least one surface took tiles
  bool bMatched = false;  // at least one selected region carried the tag
  int32 SurfaceCount = 0;
};

// Lays tiles on every live region carrying the settings' tag. When a surface took tiles:
// records their settings, empties the regions, marks the design dirty ("Ốp gạch").
// A lay that laid nothing keeps the selection and marks nothing.
FDunivo2LayResult LayGachChieuOnRegions(std::vector<TWeakObjectPtr<AActor>>& Regions,
                                        const FDunivo2KichThuocSettings& Settings, UTexture* ColorTexture,
                                        FDunivo2GachChieuBuildSettings& BuildSettings, const FDunivo2MarkDirty& MarkDirty,
                                        FString& OutStatus);

// Removes tiles from every live region carrying the tag; the regions stay selected.
// Returns the restored slot count; marks dirty ("Gỡ gạch") when it is above 0.
int32 RemoveGachChieuFromRegions(std::vector<TWeakObjectPtr<AActor>>& Regions, const FName& WallTag,
                                 FDunivo2GachChieuBuildSettings& BuildSettings, const FDunivo2MarkDirty& MarkDirty,
                                 FString& OutStatus);
