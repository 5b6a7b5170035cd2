#include "Dunivo2/finishes/Dunivo2FinishImagePick.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

// The application's image dialog and loader are not in this build yet: every pick counts as cancelled.
bool PickFinishImageAsTexture(ADunivo2PlayerController* Controller, UTexture2D*& OutTexture, bool /*bSRGB*/) {
  OutTexture = nullptr;
  if (!Controller) return false;
  D2_LOG(LogDunivo2, Log, "image picking is not available yet");
  return false;
}
