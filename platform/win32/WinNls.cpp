/*
 * Compares two UTF-16 texts unit by unit: the first differing unit decides, and when one text
 * begins the other, the shorter sorts first.
 */
#include "platform/win32/WinNls.h"

namespace {

// Any negative length, not just -1, means the text ends at its NUL.
int LengthOf(const WCHAR* text, int length) {
  if (length >= 0) return length;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

WCHAR Narrow(WCHAR c) {
  // Full-width A, 0xFF21, becomes 0xFF21 - 0xFF01 + 0x21 = 0x41, plain 'A'.
  if (c >= 0xFF01 && c <= 0xFF5E) return WCHAR(c - 0xFF01 + 0x21);
  if (c == 0x3000) return u' ';
  return c;
}

}  // namespace

int CompareStringW(LCID, DWORD flags, const WCHAR* first, int firstLength, const WCHAR* second, int secondLength) {
  if (first == nullptr || second == nullptr) return 0;
  const int a = LengthOf(first, firstLength);
  const int b = LengthOf(second, secondLength);
  const bool narrow = (flags & NORM_IGNOREWIDTH) != 0;
  for (int i = 0; i < a && i < b; ++i) {
    const WCHAR x = narrow ? Narrow(first[i]) : first[i];
    const WCHAR y = narrow ? Narrow(second[i]) : second[i];
    if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  return a == b ? CSTR_EQUAL : (a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN);
}
