#pragma once
// Gallery picker interface for scripts and the application: pick one image or
// several. Here the picker is the desktop's open-file dialog; a single pick
// calls its callback with its button and the loaded texture, a multi pick
// fills the pending list and calls its callback with its button.
// A cancelled pick calls nothing.
#include <vector>

#include "engine/core/object/Delegates.h"
#include "engine/core/object/Object.h"

class UButton;
class UTexture2D;

using FOnGalleryImagePicked = TDynamicDelegate<void(UButton* TargetButton, UTexture2D* PickedTexture)>;
using FOnGalleryMultiImagesPicked = TDynamicDelegate<void(UButton* TargetButton)>;

class UOpenGalleryFunctionLibrary : public UObject {
  D2_CLASS(UOpenGalleryFunctionLibrary, UObject)
 public:
  // Runs the pick for the button; the callback runs before this returns.
  static void OpenGalleryAsync(UButton* TargetButton, FOnGalleryImagePicked Callback);
  // Empties the pending list, then runs the pick for the button; the callback runs before this returns.
  static void OpenGalleryMultiAsync(UButton* TargetButton, FOnGalleryMultiImagesPicked Callback);
  // The pending textures that are not none, in order; empties the pending list.
  static std::vector<UTexture2D*> ConsumePendingMultiGalleryTextures();
};

namespace OpenGallery {
// Most files one multi pick asks for; the dialog is shown again after each file until cancelled.
inline constexpr int32 MaxMultiPickFiles = 64;
// A transient texture of an image file (PNG, JPEG, BMP, TGA); none when unreadable.
UTexture2D* LoadTextureFromImageFile(const FString& Path);
}  // namespace OpenGallery
