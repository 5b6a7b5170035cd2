#pragma once
// The sun's position in the sky from place, date and clock time (NOAA solar
// position equations), and the sun-position actor that holds a level's sun.
#include "engine/world/Actor.h"

struct FSunPositionData {
  double Elevation = 0.0;           // degrees above the horizon
  double CorrectedElevation = 0.0;  // refraction-corrected elevation plus 180 degrees
  double Azimuth = 0.0;             // degrees clockwise from north, 0..360
};

class USunPositionFunctionLibrary {
 public:
  // TimeZone in hours from UTC; the clock time is local (one hour ahead while daylight saving).
  static void GetSunPosition(float Latitude, float Longitude, float TimeZone, bool bIsDaylightSavingTime, int32 Year,
                             int32 Month, int32 Day, int32 Hours, int32 Minutes, int32 Seconds,
                             FSunPositionData& SunPositionData);
};

// Holds the level's directional light; keeps the place and date as reflected properties.
class ASunPosition : public AActor {
  D2_CLASS(ASunPosition, AActor)
 public:
  float Latitude = 10.82f;
  float Longitude = 106.63f;
  float TimeZone = 7.f;
  int32 Year = 2024;
  int32 Month = 6;
  int32 Day = 21;
  float SolarTime = 13.f;
};
