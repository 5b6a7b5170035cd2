#pragma once
// Snapshot apply: brings the world and the controller's design state to a
// record. Without a previous record (opening a project) everything is applied
// and projected-tile surfaces are laid one per frame; with one (undo, redo,
// history jumps) only the kinds of state that differ are touched.
#include "Dunivo2/shell/Dunivo2AssetMap.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"

class ADunivo2PlayerController;

// The kinds of state in which a record differs from the previous one; all of them without one.
struct FDunivo2RecordChanges {
  bool bSunSky = true, bLightGroups = true, bQuality = true, bGlaze = true, bPaint = true, bTileImages = true;
};

// False only when the controller has no world (nothing changed). Assets maps
// texture keys to image bytes.
bool ApplyProjectState(ADunivo2PlayerController* Controller, const FDunivo2ProjectSaveData& Data,
                       const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous);
