#pragma once
// Reading the room's received records, which may lie at any alignment.

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/win32/WinTypes.h"

// The record at data; its size rule was checked before.
template <class T>
T ReadRoomRecord(const BYTE* data) {
  T record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

// A text of at most maxChars UTF-16 characters, ending at its NUL.
inline std::u16string ReadRoomText(const BYTE* data, std::size_t maxChars) {
  std::u16string text;
  for (std::size_t i = 0; i < maxChars; ++i) {
    const char16_t c = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    if (c == 0)
      break;
    text.push_back(c);
  }
  return text;
}
