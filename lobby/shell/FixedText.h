#pragma once
// The text of a fixed UTF-16 array from a record: it ends at its NUL or at
// the array's end.

#include "platform/mfc/CString.h"

inline CString FixedText(const WCHAR* text, int chars) {
  int length = 0;
  while (length < chars && text[length] != 0) ++length;
  return CString(text, length);
}

// Copies text into a fixed array, cut to leave room for the NUL.
inline void CopyFixedText(WCHAR* target, int chars, const CString& text) {
  int i = 0;
  for (; i + 1 < chars && i < text.GetLength(); ++i) target[i] = text.GetString()[i];
  for (; i < chars; ++i) target[i] = 0;
}
