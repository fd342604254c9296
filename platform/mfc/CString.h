#pragma once
// Wide string in the MFC manner: UTF-16 text with printf-style formatting
// and conversions to UTF-8 and to the Chinese ANSI code page (GBK).

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/WinTypes.h"

class CString {
public:
  CString() = default;
  CString(const TCHAR* text);
  CString(const TCHAR* text, int length);
  CString(TCHAR ch, int repeat = 1);
  CString(std::u16string_view text) : m_text(text) {}
  CString(std::u16string text) : m_text(std::move(text)) {}
  // Narrow text is taken as UTF-8.
  CString(const char* utf8);

  static CString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;
  // GBK text; bytes that do not convert become '?'.
  static CString FromGbk(std::string_view gbk);
  std::string ToGbk() const;

  operator LPCTSTR() const { return m_text.c_str(); }
  LPCTSTR GetString() const { return m_text.c_str(); }
  const std::u16string& Str() const { return m_text; }

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  TCHAR GetAt(int index) const;
  void SetAt(int index, TCHAR ch);
  TCHAR operator[](int index) const { return GetAt(index); }

  // The buffer holds at least minLength characters and a terminator;
  // ReleaseBuffer(-1) takes the length up to the first NUL.
  TCHAR* GetBuffer(int minLength = 0);
  TCHAR* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  CString& operator=(const TCHAR* text);
  CString& operator+=(const CString& text) { m_text += text.m_text; return *this; }
  CString& operator+=(const TCHAR* text);
  CString& operator+=(TCHAR ch) { m_text += ch; return *this; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
  friend CString operator+(const CString& a, const TCHAR* b) { CString r(a); r += b; return r; }
  friend CString operator+(const TCHAR* a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, TCHAR b) { CString r(a); r += b; return r; }

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const TCHAR* b) { return a.Compare(b) == 0; }
  friend auto operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }

  int Compare(const TCHAR* text) const;
  int CompareNoCase(const TCHAR* text) const;

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  int Find(TCHAR ch, int start = 0) const;
  int Find(const TCHAR* text, int start = 0) const;
  int ReverseFind(TCHAR ch) const;
  int Replace(const TCHAR* from, const TCHAR* to);

  CString& MakeUpper();
  CString& MakeLower();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();

  // printf forms: %s (wide), %hs and %S (UTF-8), %c, %d %i %u %x %X %o,
  // %ld/%lu/%lx (32-bit, as Windows), %I64d/%lld (64-bit), %f %e %g, %p, %%,
  // flags "-+ 0#", widths and precisions (also '*').
  void Format(const TCHAR* format, ...);
  void AppendFormat(const TCHAR* format, ...);
  void FormatV(const TCHAR* format, va_list args);
  void AppendFormatV(const TCHAR* format, va_list args);

private:
  std::u16string m_text;
};

template <>
struct std::hash<CString> {
  std::size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.Str()); }
};
