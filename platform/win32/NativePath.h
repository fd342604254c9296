#pragma once
// A path as the program writes it ("C:\like\this" separators) for the
// operating system: UTF-8 with '/' separators.

#include <string>

#include "platform/win32/Utf.h"
#include "platform/win32/WinTypes.h"

inline std::string NativePath(LPCTSTR path) {
  std::string text = Utf8FromUtf16(path);
  for (char& c : text)
    if (c == '\\')
      c = '/';
  return text;
}
