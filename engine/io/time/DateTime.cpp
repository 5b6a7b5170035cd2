/*
 * Stores a moment as one tick count and derives calendar fields from it on demand. DaysFromCivil
 * and CivilFromDays are inverses that count from 1970, while ticks count from year 1, so
 * UnixEpochDays is added on the way in and subtracted on the way out. Current reads the system
 * clock, splits it into local or universal fields and builds the ticks from those.
 */
#include "engine/io/time/DateTime.h"

#include <chrono>
#include <ctime>

#include "engine/core/StringUtil.h"

namespace {
constexpr int64 TicksPerMillisecond = 10000;
constexpr int64 TicksPerSecond = 1000 * TicksPerMillisecond;
constexpr int64 TicksPerDay = 86400 * TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64 UnixEpochDays = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64 DaysFromCivil(int64 Y, int64 M, int64 D) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. For 1970-01-01 this gives Y 1969, Era 4, Yoe 369, Doy 306 and Doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  Y -= M <= 2;
  const int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64 Yoe = Y - Era * 400;
  const int64 Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64 Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + Doe - 719468;
}

void CivilFromDays(int64 Z, int32& Year, int32& Month, int32& Day) {
  Z += 719468;
  const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64 Doe = Z - Era * 146097;
  // Takes out the leap days before dividing by 365. Day 0 has Doe 135080, so (135080 - 92 + 3 - 0)
  // / 365 = 369.
  const int64 Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  const int64 Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const int64 Mp = (5 * Doy + 2) / 153;
  Day = static_cast<int32>(Doy - (153 * Mp + 2) / 5 + 1);
  // Mp counts months from March as 0, so 10 is January, and the next line moves that month into
  // the following year.
  Month = static_cast<int32>(Mp < 10 ? Mp + 3 : Mp - 9);
  Year = static_cast<int32>(Yoe + Era * 400 + (Month <= 2));
}

FDateTime FromTm(const std::tm& Tm, int32 Millisecond) {
  return FDateTime(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec, Millisecond);
}

FDateTime Current(bool bLocal) {
  const auto Now = std::chrono::system_clock::now();
  const std::time_t Seconds = std::chrono::system_clock::to_time_t(Now);
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now.time_since_epoch()).count() % 1000;
  std::tm Tm{};
  if (bLocal) localtime_r(&Seconds, &Tm);
  else gmtime_r(&Seconds, &Tm);
  return FromTm(Tm, static_cast<int32>(Ms < 0 ? Ms + 1000 : Ms));
}
}  // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond) {
  // Fields are not range-checked; they are simply added up, so hour 24 lands on midnight of the
  // next day.
  const int64 Days = DaysFromCivil(Year, Month, Day) + UnixEpochDays;
  Ticks = Days * TicksPerDay + ((int64(Hour) * 60 + Minute) * 60 + Second) * TicksPerSecond +
          int64(Millisecond) * TicksPerMillisecond;
}

FDateTime FDateTime::Now() { return Current(true); }
FDateTime FDateTime::UtcNow() { return Current(false); }

void FDateTime::GetDate(int32& Year, int32& Month, int32& Day) const {
  // Rounds down for negative ticks, where plain division would round towards zero: tick -1 belongs
  // to day -1, not day 0.
  const int64 Days = (Ticks >= 0 ? Ticks / TicksPerDay : (Ticks - TicksPerDay + 1) / TicksPerDay);
  CivilFromDays(Days - UnixEpochDays, Year, Month, Day);
}

int32 FDateTime::GetYear() const {
  int32 Y, M, D;
  GetDate(Y, M, D);
  return Y;
}
int32 FDateTime::GetMonth() const {
  int32 Y, M, D;
  GetDate(Y, M, D);
  return M;
}
int32 FDateTime::GetDay() const {
  int32 Y, M, D;
  GetDate(Y, M, D);
  return D;
}
// The double remainder keeps the time of day non-negative: tick -1 becomes the last tick of a day,
// hour 23. The other time getters do the same.
int32 FDateTime::GetHour() const { return static_cast<int32>((Ticks % TicksPerDay + TicksPerDay) % TicksPerDay / (3600 * TicksPerSecond)); }
int32 FDateTime::GetMinute() const { return static_cast<int32>((Ticks % TicksPerDay + TicksPerDay) % TicksPerDay / (60 * TicksPerSecond) % 60); }
int32 FDateTime::GetSecond() const { return static_cast<int32>((Ticks % TicksPerDay + TicksPerDay) % TicksPerDay / TicksPerSecond % 60); }
int32 FDateTime::GetMillisecond() const { return static_cast<int32>((Ticks % TicksPerSecond + TicksPerSecond) % TicksPerSecond / TicksPerMillisecond); }

FString FDateTime::ToString() const { return ToString("%Y.%m.%d-%H.%M.%S"); }

FString FDateTime::ToString(const char* Format) const {
  std::tm Tm{};
  int32 Y, M, D;
  GetDate(Y, M, D);
  Tm.tm_year = Y - 1900;
  Tm.tm_mon = M - 1;
  Tm.tm_mday = D;
  Tm.tm_hour = GetHour();
  Tm.tm_min = GetMinute();
  Tm.tm_sec = GetSecond();
  Tm.tm_isdst = -1;
  const int64 DaysSinceEpoch = DaysFromCivil(Y, M, D);
  // The remainder may be negative, down to -6, and adding 11 keeps the sum positive. Day 0 gives
  // 11 % 7 = 4, Thursday; day -1 gives 3.
  Tm.tm_wday = static_cast<int>(((DaysSinceEpoch % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  Tm.tm_yday = static_cast<int>(DaysSinceEpoch - DaysFromCivil(Y, 1, 1));

  FString Out;
  for (const char* P = Format; *P; ++P) {
    // A lone '%' at the end of the format is copied as it stands.
    if (*P != '%' || P[1] == '\0') {
      Out += *P;
      continue;
    }
    ++P;
    // Handled before strftime, where some systems give %s another meaning, and tm has no field for
    // milliseconds.
    if (*P == 's') {
      Out += Printf("%03d", GetMillisecond());
      continue;
    }
    if (*P == 'Y') {  // four digits for every year, as strftime pads only on some systems
      Out += Printf("%04d", Y);
      continue;
    }
    const char Field[3] = {'%', *P, '\0'};
    char Buffer[128];
    // Written is 0 when a field is empty or does not fit the buffer, and then nothing is appended.
    const size_t Written = std::strftime(Buffer, sizeof(Buffer), Field, &Tm);
    Out.append(Buffer, Written);
  }
  return Out;
}

FString FormatLocalTime(const char* Format) { return FDateTime::Now().ToString(Format); }
