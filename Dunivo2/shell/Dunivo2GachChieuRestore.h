#pragma once
// Restoring a surface laid with projected tiles from its saved form, and the
// queue that lays the surfaces of an opened project one per frame.
#include "Dunivo2/shell/Dunivo2AssetMap.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"

class ADunivo2PlayerController;
class UWorld;

// True when tiles were laid on at least one material slot.
bool ApplyGachChieuSurfaceState(ADunivo2PlayerController* Controller, UWorld* World,
                                const FDunivo2SaveGachChieuSurface& Surface, const FDunivo2AssetMap& Assets);
class UTexture;
// What restoring Surface will use, made now (images by key, derived maps, atlases) and cached
// as the restore looks for them; the textures are returned for the caller to keep.
std::vector<UTexture*> PrepareGachChieuSurfaceImages(ADunivo2PlayerController* Controller,
                                                    const FDunivo2SaveGachChieuSurface& Surface,
                                                    const FDunivo2AssetMap& Assets);
// Starts the per-frame restore when surfaces wait and it is not running.
void SchedulePendingGachChieuSurfaces(ADunivo2PlayerController* Controller);
// Lays every waiting surface now (then the deferred history reset, if any).
void FlushPendingGachChieuSurfaces(ADunivo2PlayerController* Controller);
