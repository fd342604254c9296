/*
 * Formats a time in the local zone, giving an empty text when the conversion fails.
 */
#include "service/ServiceTime.h"

#include <ctime>

std::u16string ServiceTimeText(std::int64_t seconds, const char* format) {
  const std::time_t at = std::time_t(seconds);
  std::tm local{};
  if (localtime_r(&at, &local) == nullptr) return std::u16string();
  char text[64];
  // The length is 0 when the result overflows the buffer.
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::u16string(text, text + length);
}
