#pragma once
// Reading and filling the packed records of the protocol. A request is
// taken only at the exact size of its record; texts are read within their
// array and end at its NUL or its end, whatever the client sent.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/win32/WinTypes.h"

template <class T>
bool ReadExact(const std::vector<BYTE>& data, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (data.size() != sizeof(T)) return false;
  std::memcpy(&out, data.data(), sizeof(T));
  return true;
}

// Appends the bytes of a record to a reply.
template <class T>
void AppendRecord(std::vector<BYTE>& bytes, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  const std::size_t at = bytes.size();
  bytes.resize(at + sizeof(T));
  std::memcpy(bytes.data() + at, &record, sizeof(T));
}

// The text of a WCHAR array of chars characters at offset in a record.
template <class T>
std::u16string TextField(const T& record, std::size_t offset, std::size_t chars) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&record) + offset;
  std::u16string text;
  for (std::size_t i = 0; i < chars && offset + 2 * i + 1 < sizeof(T); ++i) {
    const char16_t c = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// Fills a WCHAR array, cut to leave room for its NUL.
template <class T>
void SetTextField(T& record, std::size_t offset, std::size_t chars, std::u16string_view text) {
  BYTE* at = reinterpret_cast<BYTE*>(&record) + offset;
  for (std::size_t i = 0; i < chars && offset + 2 * i + 1 < sizeof(T); ++i) {
    const char16_t c = i + 1 < chars && i < text.size() ? text[i] : u'\0';
    at[2 * i] = BYTE(c);
    at[2 * i + 1] = BYTE(c >> 8);
  }
}

#define RECORD_TEXT(record, field) \
  TextField(record, offsetof(std::remove_reference_t<decltype(record)>, field), sizeof(record.field) / sizeof(WCHAR))
#define SET_RECORD_TEXT(record, field, text) \
  SetTextField(record, offsetof(std::remove_reference_t<decltype(record)>, field), sizeof(record.field) / sizeof(WCHAR), text)

// Appends the UTF-16 characters of a text, without a NUL.
inline void AppendText(std::vector<BYTE>& bytes, std::u16string_view text) {
  for (char16_t c : text) {
    bytes.push_back(BYTE(c));
    bytes.push_back(BYTE(c >> 8));
  }
}

// A reply of a DWORD and a NUL-terminated text (the failure records).
inline std::vector<BYTE> CodeAndText(DWORD code, std::u16string_view text) {
  std::vector<BYTE> record{BYTE(code), BYTE(code >> 8), BYTE(code >> 16), BYTE(code >> 24)};
  AppendText(record, text);
  record.insert(record.end(), {0, 0});
  return record;
}

// A NUL-terminated text alone (the failure texts of the matches).
inline std::vector<BYTE> TextRecord(std::u16string_view text) {
  std::vector<BYTE> record;
  AppendText(record, text);
  record.insert(record.end(), {0, 0});
  return record;
}
