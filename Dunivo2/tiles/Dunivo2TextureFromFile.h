#pragma once
// Image files as run-time textures: decoded to BGRA, given a full mip chain and
// recorded as project images so that a save carries their bytes.
#include "engine/render/Texture.h"

class ADunivo2PlayerController;

// True when the file was read, recognised and decoded and a texture made (OutTexture);
// false with OutTexture null otherwise. Without bColor the texture is linear and in the
// world normal-map group. With a controller the image is registered under its key.
bool LoadTextureFromImageFile(ADunivo2PlayerController* Controller, const FString& FilePath, UTexture2D*& OutTexture,
                              bool bColor);
