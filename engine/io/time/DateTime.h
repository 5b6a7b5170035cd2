#pragma once
// Calendar date and time with 100-nanosecond ticks since 0001-01-01 00:00:00.
// Now() is local time, UtcNow() universal time; neither stores a zone.
#include "engine/core/CoreTypes.h"

struct FDateTime {
  FDateTime() = default;
  explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
  FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
            int32 Millisecond = 0);

  static FDateTime Now();
  static FDateTime UtcNow();

  int64 GetTicks() const { return Ticks; }
  int32 GetYear() const;
  int32 GetMonth() const;
  int32 GetDay() const;
  int32 GetHour() const;
  int32 GetMinute() const;
  int32 GetSecond() const;
  int32 GetMillisecond() const;

  // "%Y.%m.%d-%H.%M.%S".
  FString ToString() const;
  // strftime-like: %Y %m %d %H %M %S and the rest of strftime's fields, plus %s for milliseconds.
  FString ToString(const char* Format) const;

  auto operator<=>(const FDateTime&) const = default;

 private:
  void GetDate(int32& Year, int32& Month, int32& Day) const;
  int64 Ticks = 0;
};

// The current local time in a strftime-like format ("%Y-%m-%d %H:%M:%S").
FString FormatLocalTime(const char* Format);
