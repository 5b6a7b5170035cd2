#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"

void CaptureDefaultLighting(const UObject* WorldContextObject) {
  if (!WorldContextObject || !WorldContextObject->GetWorld()) return;
  // Nothing is recorded yet: the lighting panel and the project apply read the records.
}
