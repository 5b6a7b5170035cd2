#pragma once
// The application's image-file dialog and the pick of one image file as a texture,
// used by the tile-image, glaze and paint panels.
#include <vector>

#include "engine/core/CoreTypes.h"

class ADunivo2PlayerController;
class UTexture2D;

// Empties OutPaths, then shows the open dialog (several files when bMultiSelect) on the
// saved-data folder with the image filters; true when at least one path was chosen.
bool ShowImageFileOpenDialog(std::vector<FString>& OutPaths, bool bMultiSelect);

// A single-file dialog, then the chosen file loaded as a texture (sRGB when bSRGB, else
// linear in the world normal-map group) and registered as a project image; false when
// cancelled or the file cannot be loaded.
bool PickImageFileAsTexture(ADunivo2PlayerController* Controller, UTexture2D*& OutTexture, bool bSRGB);
