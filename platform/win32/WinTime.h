/*
 * Splits one reading of the system clock into local calendar fields and a millisecond part, so
 * that both come from the same instant.
 */
#pragma once
// Calendar time in the Windows layout, read from the system's wall clock in
// the local time zone.

#include <chrono>
#include <ctime>

#include "platform/win32/WinTypes.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

inline void GetLocalTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto sinceEpoch = now.time_since_epoch();
  const long long milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and months 1
  // to 12.
  time->wYear = WORD(local.tm_year + 1900);
  time->wMonth = WORD(local.tm_mon + 1);
  time->wDayOfWeek = WORD(local.tm_wday);
  time->wDay = WORD(local.tm_mday);
  time->wHour = WORD(local.tm_hour);
  time->wMinute = WORD(local.tm_min);
  time->wSecond = WORD(local.tm_sec);
  // A clock before the epoch leaves a negative remainder, which a WORD cannot hold: -250 is stored
  // as 750.
  time->wMilliseconds = WORD(milliseconds < 0 ? milliseconds + 1000 : milliseconds);
}
