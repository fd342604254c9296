#pragma once
// The texts of the room's chat records: read from a request by the length
// it gives, and written after a head record with their NUL.

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

// The text of a chat record: length characters (with the NUL) at offset;
// false when the length does not fit the record or the array.
bool ReadChatText(const std::vector<BYTE>& data, std::size_t offset, std::size_t arrayChars, WORD length,
                  std::u16string& text);
// The little-endian WORD at the offset.
inline WORD WordAt(const std::vector<BYTE>& data, std::size_t at) { return WORD(data[at] | (data[at + 1] << 8)); }

// A head record and the text with its NUL.
template <class T>
std::vector<BYTE> WithText(const T& head, const std::u16string& text) {
  std::vector<BYTE> record(sizeof(T));
  std::memcpy(record.data(), &head, sizeof(T));
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
  record.insert(record.end(), {0, 0});
  return record;
}
