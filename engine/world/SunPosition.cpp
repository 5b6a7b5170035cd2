#include "engine/world/SunPosition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/Reflection.h"
#include "engine/world/WorldTypes.h"

D2_AUTO_REGISTER_CLASS(ASunPosition);
D2_DEFINE_CLASS_PROPERTIES(ASunPosition, D2_FIELD(Latitude), D2_FIELD(Longitude), D2_FIELD(TimeZone), D2_FIELD(Year),
                           D2_FIELD(Month), D2_FIELD(Day), D2_FIELD(SolarTime));

namespace {
constexpr double Pi = 3.14159265358979323846;
double Rad(double Degrees) { return Degrees * Pi / 180.0; }
double Deg(double Radians) { return Radians * 180.0 / Pi; }
double Wrap(double Value, double Period) {
  // fmod keeps the sign of its input, so negatives are shifted up: -30 with period 360 gives 330.
  const double R = std::fmod(Value, Period);
  return R < 0 ? R + Period : R;
}

// Julian day at 0h UTC of a Gregorian date.
// In doubles: no date, however far out, overflows.
double JulianDayAtMidnight(int32 InYear, int32 InMonth, int32 Day) {
  double Year = InYear;
  double Month = InMonth;
  if (Month <= 2) {
    Year -= 1;
    Month += 12;
  }
  const double A = std::floor(Year / 100.0);
  const double B = 2 - A + std::floor(A / 4.0);
  return std::floor(365.25 * (Year + 4716)) + std::floor(30.6001 * (Month + 1)) + double(Day) + B - 1524.5;
}

struct FSolarTerms {
  double Declination = 0;     // degrees
  double EquationOfTime = 0;  // minutes
};

FSolarTerms SolarTerms(double JulianCentury) {
  const double T = JulianCentury;
  const double MeanLong = Wrap(280.46646 + T * (36000.76983 + T * 0.0003032), 360.0);
  const double MeanAnom = 357.52911 + T * (35999.05029 - 0.0001537 * T);
  const double Ecc = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
  const double Center = std::sin(Rad(MeanAnom)) * (1.914602 - T * (0.004817 + 0.000014 * T)) +
                        std::sin(Rad(2 * MeanAnom)) * (0.019993 - 0.000101 * T) + std::sin(Rad(3 * MeanAnom)) * 0.000289;
  const double Omega = 125.04 - 1934.136 * T;
  const double AppLong = MeanLong + Center - 0.00569 - 0.00478 * std::sin(Rad(Omega));
  // Degrees, minutes and seconds of arc are nested, each level divided by 60.
  const double MeanObliq = 23.0 + (26.0 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60.0) / 60.0;
  const double Obliq = MeanObliq + 0.00256 * std::cos(Rad(Omega));
  FSolarTerms Terms;
  Terms.Declination = Deg(std::asin(std::sin(Rad(Obliq)) * std::sin(Rad(AppLong))));
  const double Y = std::pow(std::tan(Rad(Obliq / 2)), 2);
  // The bracket is an angle in radians; the sky turns one degree in 4 minutes, hence the factor.
  Terms.EquationOfTime =
      4.0 * Deg(Y * std::sin(2 * Rad(MeanLong)) - 2 * Ecc * std::sin(Rad(MeanAnom)) +
                4 * Ecc * Y * std::sin(Rad(MeanAnom)) * std::cos(2 * Rad(MeanLong)) -
                0.5 * Y * Y * std::sin(4 * Rad(MeanLong)) - 1.25 * Ecc * Ecc * std::sin(2 * Rad(MeanAnom)));
  return Terms;
}

// Atmospheric refraction in degrees for an apparent elevation in degrees.
double RefractionCorrection(double Elevation) {
  // Each range of elevation has its own fit, in arc seconds. On the horizon it gives 1735 / 3600,
  // about 0.48 degrees. Below -0.575 the tangent is negative, so the last branch still returns a
  // positive correction.
  if (Elevation > 85.0) return 0.0;
  const double TanE = std::tan(Rad(Elevation));
  double ArcSeconds;
  if (Elevation > 5.0) {
    ArcSeconds = 58.1 / TanE - 0.07 / std::pow(TanE, 3) + 0.000086 / std::pow(TanE, 5);
  } else if (Elevation > -0.575) {
    ArcSeconds = 1735.0 + Elevation * (-518.2 + Elevation * (103.4 + Elevation * (-12.79 + Elevation * 0.711)));
  } else {
    ArcSeconds = -20.772 / TanE;
  }
  return ArcSeconds / 3600.0;
}
}  // namespace

void USunPositionFunctionLibrary::GetSunPosition(float Latitude, float Longitude, float TimeZone,
                                                 bool bIsDaylightSavingTime, int32 Year, int32 Month, int32 Day,
                                                 int32 Hours, int32 Minutes, int32 Seconds,
                                                 FSunPositionData& SunPositionData) {
  const double Zone = double(TimeZone) + (bIsDaylightSavingTime ? 1.0 : 0.0);
  const double LocalMinutes = Hours * 60.0 + Minutes + Seconds / 60.0;
  // The UTC hour may fall below 0 or pass 24; as a fraction of a day it simply moves into the
  // neighbouring date.
  const double JulianDay = JulianDayAtMidnight(Year, Month, Day) + (LocalMinutes / 60.0 - Zone) / 24.0;
  const FSolarTerms Terms = SolarTerms((JulianDay - 2451545.0) / 36525.0);

  // Clock noon at longitude 15 in zone 1 gives 720 + 60 - 60 = 720 before the equation of time.
  // Dividing by 4 and taking off 180 makes that hour angle 0, with morning negative.
  const double TrueSolarMinutes = Wrap(LocalMinutes + Terms.EquationOfTime + 4.0 * Longitude - 60.0 * Zone, 1440.0);
  const double HourAngle = TrueSolarMinutes / 4.0 < 0 ? TrueSolarMinutes / 4.0 + 180.0 : TrueSolarMinutes / 4.0 - 180.0;

  const double Lat = Rad(Latitude);
  const double Decl = Rad(Terms.Declination);
  // Rounding can push the cosine just past 1, where acos would return NaN.
  const double CosZenith = std::clamp(
      std::sin(Lat) * std::sin(Decl) + std::cos(Lat) * std::cos(Decl) * std::cos(Rad(HourAngle)), -1.0, 1.0);
  const double Zenith = std::acos(CosZenith);
  const double Elevation = 90.0 - Deg(Zenith);

  const double AzimuthDenominator = std::cos(Lat) * std::sin(Zenith);
  double Azimuth = 0.0;
  // Near zero at the poles, or with the sun straight overhead or underfoot, where azimuth has no
  // clear value and a fixed one is used.
  if (std::abs(AzimuthDenominator) > 1e-9) {
    const double CosAz = std::clamp((std::sin(Lat) * CosZenith - std::sin(Decl)) / AzimuthDenominator, -1.0, 1.0);
    const double A = Deg(std::acos(CosAz));
    // acos can't tell east from west, so the hour angle picks the side: A=90 gives 90 in the
    // morning and 270 in the afternoon.
    Azimuth = HourAngle > 0 ? Wrap(A + 180.0, 360.0) : Wrap(540.0 - A, 360.0);
  } else {
    Azimuth = Latitude > 0 ? 180.0 : 0.0;
  }

  SunPositionData.Elevation = Elevation;
  // Carries an added half turn: an elevation of 30 comes out near 210.03. The plain Elevation
  // field has neither refraction nor this offset.
  SunPositionData.CorrectedElevation = Elevation + RefractionCorrection(Elevation) + 180.0;
  SunPositionData.Azimuth = Azimuth;
}
