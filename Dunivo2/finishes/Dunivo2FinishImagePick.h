#pragma once
// The image-file pick behind the glaze and paint panels' image buttons.
class ADunivo2PlayerController;
class UTexture2D;

// A single-file image dialog, the file loaded as a texture (sRGB when bSRGB, else linear);
// false when cancelled or the file cannot be loaded.
bool PickFinishImageAsTexture(ADunivo2PlayerController* Controller, UTexture2D*& OutTexture, bool bSRGB);
