#pragma once
// Texts of fixed UTF-16 arrays in packed records: a text ends at its NUL or
// at the array's end. The arrays may lie at odd addresses, so every
// character is copied bytewise.

#include <cstring>

#include "platform/mfc/CString.h"

inline CString FixedText(const WCHAR* text, int chars) {
  std::u16string result;
  for (int i = 0; i < chars; ++i) {
    WCHAR c;
    std::memcpy(&c, reinterpret_cast<const BYTE*>(text) + i * sizeof(WCHAR), sizeof c);
    if (c == 0) break;
    result.push_back(c);
  }
  return CString(std::move(result));
}

// Copies text into a fixed array, cut to leave room for the NUL.
inline void CopyFixedText(WCHAR* target, int chars, const CString& text) {
  for (int i = 0; i < chars; ++i) {
    const WCHAR c = i + 1 < chars && i < text.GetLength() ? text.GetString()[i] : WCHAR(0);
    std::memcpy(reinterpret_cast<BYTE*>(target) + i * sizeof(WCHAR), &c, sizeof c);
  }
}
