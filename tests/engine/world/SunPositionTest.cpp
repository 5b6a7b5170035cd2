#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/world/SunPosition.h"
#include "engine/core/object/Reflection.h"

namespace {
FSunPositionData At(float Lat, float Lon, float Zone, bool bDst, int32 Y, int32 Mo, int32 D, int32 H, int32 Mi) {
  FSunPositionData P;
  USunPositionFunctionLibrary::GetSunPosition(Lat, Lon, Zone, bDst, Y, Mo, D, H, Mi, 0, P);
  return P;
}
}  // namespace

TEST(SunPosition, KnownPlacesAndTimes) {
  struct FCase {
    const char* Where;
    FSunPositionData P;
    double Elevation, Azimuth, Tolerance;
  };
  const FCase Cases[] = {
      // Ho Chi Minh City early on a June afternoon: high in the north-west (the sun stands north of the tropic).
      {"HCMC 21 Jun 2024 13:00", At(10.82f, 106.63f, 7.f, false, 2024, 6, 21, 13, 0), 70.1, 311.4, 0.5},
      // Equator, March equinox, solar noon on the prime meridian (equation of time about -7.5 min).
      {"Equator 20 Mar 2024 12:07", At(0.f, 0.f, 0.f, false, 2024, 3, 20, 12, 7), 89.8, -1, 1.0},
      // North pole near the June solstice: the elevation is the declination all day.
      {"Pole 21 Jun 2024 06:00", At(90.f, 0.f, 0.f, false, 2024, 6, 21, 6, 0), 23.44, -1, 0.1},
      // London, December noon: low in the south.
      {"London 21 Dec 2023 12:00", At(51.5f, -0.13f, 0.f, false, 2023, 12, 21, 12, 0), 15.0, 180.0, 1.5},
  };
  for (const FCase& C : Cases) {
    EXPECT_NEAR(C.P.Elevation, C.Elevation, C.Tolerance) << C.Where;
    if (C.Azimuth >= 0) {
      const double D = std::remainder(C.P.Azimuth - C.Azimuth, 360.0);
      EXPECT_NEAR(D, 0.0, C.Tolerance) << C.Where;
    }
    EXPECT_GE(C.P.Azimuth, 0.0) << C.Where;
    EXPECT_LT(C.P.Azimuth, 360.0) << C.Where;
  }
}

TEST(SunPosition, RefractionLiftsTheCorrectedElevationWhichCarriesAHalfTurn) {
  const FSunPositionData High = At(10.82f, 106.63f, 7.f, false, 2024, 6, 21, 13, 0);
  EXPECT_NEAR(High.CorrectedElevation - 180.0, High.Elevation, 0.01);
  EXPECT_GT(High.CorrectedElevation - 180.0, High.Elevation);
  // Sunset in Ho Chi Minh City that day is at about 18:17 (the centre 0.833 degrees below the horizon),
  // sunrise at about 05:33; near the horizon refraction is about half a degree.
  EXPECT_NEAR(At(10.82f, 106.63f, 7.f, false, 2024, 6, 21, 18, 17).Elevation, -0.833, 0.5);
  EXPECT_NEAR(At(10.82f, 106.63f, 7.f, false, 2024, 6, 21, 5, 33).Elevation, -0.833, 0.5);
  const FSunPositionData Low = At(10.82f, 106.63f, 7.f, false, 2024, 6, 21, 18, 10);
  EXPECT_GT(Low.CorrectedElevation - 180.0 - Low.Elevation, 0.2);
  // Midnight is far below the horizon.
  EXPECT_LT(At(10.82f, 106.63f, 7.f, false, 2024, 6, 21, 0, 0).Elevation, -40.0);
}

TEST(SunPosition, DaylightSavingShiftsTheClockByOneHour) {
  const FSunPositionData Summer = At(48.85f, 2.35f, 1.f, true, 2024, 7, 1, 15, 0);
  const FSunPositionData Standard = At(48.85f, 2.35f, 1.f, false, 2024, 7, 1, 14, 0);
  EXPECT_NEAR(Summer.Elevation, Standard.Elevation, 1e-9);
  EXPECT_NEAR(Summer.Azimuth, Standard.Azimuth, 1e-9);
  // Morning sun in the east, afternoon sun in the west.
  EXPECT_LT(At(48.85f, 2.35f, 1.f, false, 2024, 7, 1, 8, 0).Azimuth, 180.0);
  EXPECT_GT(Standard.Azimuth, 180.0);
}

TEST(SunPosition, TheSunPositionActorIsALevelClassWithPlaceProperties) {
  UClass* Class = UClass::FindClass("SunPosition");
  ASSERT_NE(Class, nullptr);
  EXPECT_TRUE(Class->IsChildOf(AActor::StaticClass()));
  ASSERT_NE(Class->GetProperties(), nullptr);
  for (const char* Name : {"Latitude", "Longitude", "TimeZone", "Year", "Month", "Day", "SolarTime"}) {
    EXPECT_NE(Class->GetProperties()->FindField(Name), nullptr) << Name;
  }
}

TEST(SunPosition, DatesFarOutOfRangeGiveAnAnswerWithoutOverflow) {
  for (const int32 Extreme : {std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()}) {
    const FSunPositionData P = At(10.82f, 106.63f, 7.f, false, Extreme, Extreme, Extreme, 12, 0);
    EXPECT_TRUE(std::isfinite(P.Elevation) && std::isfinite(P.Azimuth)) << Extreme;
  }
}
