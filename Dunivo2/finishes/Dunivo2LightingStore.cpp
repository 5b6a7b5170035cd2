// The design's own sun/sky and changed light groups, kept on the controller.
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"

void ADunivo2PlayerController::CaptureLevelLighting() { CaptureDefaultLighting(this); }

void ADunivo2PlayerController::StoreSunSkySettings(const FDunivo2SaveSunSky& Settings) {
  ActiveSunSky = Settings;
  bHasActiveSunSky = true;
  MarkDesignDirty("Đổi nắng");
}

void ADunivo2PlayerController::StoreLightGroupSettings(const FString& Role, const FDunivo2LightGroupState& State) {
  if (Role.empty()) return;
  ActiveLightGroups[Role] = State;
  MarkDesignDirty("Đổi đèn");
}

void ADunivo2PlayerController::StoreRestoredLighting() {
  // No sun and no group of the design's own: a record without them has the level's lighting.
  ActiveSunSky = MakeBuiltInSunSky();
  bHasActiveSunSky = false;
  ActiveLightGroups.clear();
  MarkDesignDirty("Đổi ánh sáng");
}
