/*
 * Keeps UTF-16 text in one std::u16string and converts it to and from UTF-8 and GBK. GBK passes
 * through Convert as little-endian UTF-16 bytes, while narrow UTF-8 enters through AppendUtf8. The
 * printf-style methods all end in FormatInto, which appends to a string piece by piece. Index and
 * count arguments of the reading methods are checked or clamped first, so a request outside the
 * text gives a NUL, -1 or a shorter piece.
 */
#include "platform/mfc/CString.h"

#include "platform/win32/Utf.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

namespace {

// Only these six ASCII characters count as blanks for trimming; the ideographic space U+3000
// stays.
bool IsSpace(TCHAR ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f'; }

// Units from 0xD800 up pass unchanged, because half of a surrogate pair has no case of its own.
// One unit maps to one unit, so the length never changes; the mapping follows the C locale.
TCHAR ToUpper(TCHAR ch) { return ch < 0xD800 ? static_cast<TCHAR>(std::towupper(ch)) : ch; }
TCHAR ToLower(TCHAR ch) { return ch < 0xD800 ? static_cast<TCHAR>(std::towlower(ch)) : ch; }

void AppendUtf8(std::u16string& out, std::string_view in) { out += Utf16FromUtf8(in); }

// One iconv pass; a sequence that does not convert is replaced and skipped.
std::string Convert(const char* to, const char* from, const char* data, std::size_t size,
                    std::string_view replacement, std::size_t unit) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  // An unavailable conversion gives an empty result, the same as empty input does.
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  // The size is only a working size, since the loop empties the buffer after each pass: 10 input
  // bytes give 56.
  std::vector<char> buffer(size * 4 + 16);
  char* in = const_cast<char*>(data);
  std::size_t inLeft = size;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    // iconv moves in and inLeft past what it converted, so the next pass resumes there.
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Output made before an error is saved first, which keeps it ahead of the replacement mark.
    out.append(buffer.data(), buffer.size() - outLeft);
    if (result != static_cast<std::size_t>(-1)) break;
    // The full buffer has just been saved, so the next pass starts with an empty one.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: drop one unit of input and mark it.
    out += replacement;
    // Input with a lone last byte has less than one unit left; the limit keeps inLeft from
    // wrapping below zero.
    const std::size_t skip = std::min(unit, inLeft);
    in += skip;
    inLeft -= skip;
    // Returns the converter to its initial state before it reads on after the error.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

// Format one integer or float conversion with the narrow printf and widen it.
void AppendNarrow(std::u16string& out, const char* text) {
  for (const char* p = text; *p; ++p) out += char16_t(static_cast<unsigned char>(*p));
}

void AppendPadded(std::u16string& out, std::u16string_view body, bool leftAlign, int width) {
  // Signed arithmetic lets a width of -1 (none given) or a long body end up with no padding; the
  // body is never cut. Width 6 with "abc" gives 3 spaces.
  const int pad = width - static_cast<int>(body.size());
  if (pad > 0 && !leftAlign) out.append(static_cast<std::size_t>(pad), u' ');
  out += body;
  if (pad > 0 && leftAlign) out.append(static_cast<std::size_t>(pad), u' ');
}

// Appends to out and keeps what is already there. Each conversion takes the next argument with the
// type its letter and size name, after any '*' values, so the arguments must match the format in
// order and type.
void FormatInto(std::u16string& out, const TCHAR* format, va_list args) {
  if (!format) return;
  for (const TCHAR* p = format; *p; ++p) {
    if (*p != u'%') { out += *p; continue; }
    // Remembers the '%' so that an unknown conversion can be copied from its beginning.
    const TCHAR* start = p++;
    if (*p == u'%') { out += u'%'; continue; }

    // Rebuilds the conversion in narrow form for snprintf: "%05I64d" becomes "%05lld".
    std::string spec = "%";
    bool leftAlign = false;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'0' || *p == u'#') {
      if (*p == u'-') leftAlign = true;
      spec += char(*p++);
    }
    int width = -1;
    if (*p == u'*') {
      width = va_arg(args, int);
      // A negative '*' width means left alignment, so -8 acts as the flag '-' with width 8.
      if (width < 0) { leftAlign = true; spec += '-'; width = -width; }
      ++p;
    } else if (*p >= u'0' && *p <= u'9') {
      width = 0;
      while (*p >= u'0' && *p <= u'9') width = width * 10 + (*p++ - u'0');
    }
    int precision = -1;
    if (*p == u'.') {
      ++p;
      precision = 0;
      if (*p == u'*') {
        precision = va_arg(args, int);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') precision = precision * 10 + (*p++ - u'0');
      }
    }
    if (width >= 0) spec += std::to_string(width);
    // A negative '*' precision is left out here and so acts as if none were given.
    if (precision >= 0) spec += "." + std::to_string(precision);

    enum class Size { Normal, Short, Long, LongLong } size = Size::Normal;
    if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') { size = Size::LongLong; p += 3; }
    else if (p[0] == u'l' && p[1] == u'l') { size = Size::LongLong; p += 2; }
    else if (*p == u'l') { size = Size::Long; ++p; }
    else if (*p == u'h') { size = Size::Short; ++p; }

    char buffer[512];
    const TCHAR conversion = *p;
    switch (conversion) {
      case u'd': case u'i': {
        spec += "lld";
        // Only LongLong takes 64 bits; 'l' still reads an int, because long has 32 bits on
        // Windows. Widening the value lets one "lld" form print every size.
        long long value = size == Size::LongLong ? va_arg(args, long long) : va_arg(args, int);
        // Narrowing comes after the read, since a short is passed as an int: %hd of 40000 prints
        // -25536.
        if (size == Size::Short) value = static_cast<short>(value);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        AppendNarrow(out, buffer);
        break;
      }
      case u'u': case u'x': case u'X': case u'o': {
        spec += "ll";
        spec += char(conversion);
        // Reading 32 bits as unsigned avoids sign extension: %x of -1 prints ffffffff, not sixteen
        // digits.
        unsigned long long value = size == Size::LongLong ? va_arg(args, unsigned long long)
                                                          : va_arg(args, unsigned int);
        if (size == Size::Short) value = static_cast<unsigned short>(value);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        AppendNarrow(out, buffer);
        break;
      }
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': {
        spec += char(conversion);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, double));
        AppendNarrow(out, buffer);
        break;
      }
      case u'p': {
        // The width is left to AppendPadded, and the spec built above is not used.
        std::snprintf(buffer, sizeof buffer, "%p", va_arg(args, void*));
        std::u16string body;
        AppendNarrow(body, buffer);
        AppendPadded(out, body, leftAlign, width);
        break;
      }
      case u'c': case u'C': {
        // A character passed through the ellipsis is promoted to int and must be read as one.
        const TCHAR ch = static_cast<TCHAR>(va_arg(args, int));
        AppendPadded(out, std::u16string_view(&ch, 1), leftAlign, width);
        break;
      }
      case u's': case u'S': {
        std::u16string body;
        // %S and %hs take UTF-8; %s and %ls take UTF-16.
        if (conversion == u'S' || size == Size::Short) {
          const char* text = va_arg(args, const char*);
          AppendUtf8(body, text ? std::string_view(text) : std::string_view("(null)"));
        } else {
          const TCHAR* text = va_arg(args, const TCHAR*);
          body = text ? std::u16string(text) : std::u16string(u"(null)");
        }
        // Precision counts UTF-16 units after conversion, so "%.2s" of "abc" gives "ab". The text
        // must still end in a NUL, because it is copied whole first.
        if (precision >= 0 && static_cast<std::size_t>(precision) < body.size()) body.resize(precision);
        AppendPadded(out, body, leftAlign, width);
        break;
      }
      default:
        // Unknown conversion: copy it as written.
        out.append(start, p + (conversion ? 1 : 0));
        // The format ended inside a conversion, as in "abc%5"; returning here stops the loop from
        // stepping past the terminator.
        if (!conversion) return;
        break;
    }
  }
}

}  // namespace

CString::CString(const TCHAR* text) : m_text(text ? text : u"") {}

// Takes exactly length units, NULs included; a null text or a length of zero or less gives an
// empty string.
CString::CString(const TCHAR* text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}

CString::CString(TCHAR ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(const char* utf8) {
  if (utf8) AppendUtf8(m_text, utf8);
}

CString CString::FromUtf8(std::string_view utf8) {
  CString result;
  AppendUtf8(result.m_text, utf8);
  return result;
}

std::string CString::ToUtf8() const { return Utf8FromUtf16(m_text); }

CString CString::FromGbk(std::string_view gbk) {
  // The replacement is '?' as two UTF-16LE bytes. Its length is given because the second byte is
  // NUL and would otherwise end the literal.
  const std::string utf16 = Convert("UTF-16LE", "GBK", gbk.data(), gbk.size(), std::string("?\0", 2), 1);
  CString result;
  result.m_text.resize(utf16.size() / 2);
  for (std::size_t i = 0; i < result.m_text.size(); ++i) {
    // The low byte comes first: 0x2D, 0x4E gives U+4E2D. The unsigned casts keep bytes above 0x7F
    // from spreading sign bits.
    result.m_text[i] = char16_t(static_cast<unsigned char>(utf16[2 * i]) |
                                (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
  }
  return result;
}

std::string CString::ToGbk() const {
  // GBK has no characters outside the basic plane: a surrogate pair is one '?'.
  std::string utf16;
  utf16.reserve(m_text.size() * 2);
  for (std::size_t i = 0; i < m_text.size(); ++i) {
    char16_t ch = m_text[i];
    if (ch >= 0xD800 && ch <= 0xDFFF) {
      // Steps over the low half so that a pair gives one mark; a lone half also gives one.
      if (ch <= 0xDBFF && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 && m_text[i + 1] <= 0xDFFF) ++i;
      ch = u'?';
    }
    // Writing the low byte first matches UTF-16LE whatever the byte order of the machine.
    utf16 += char(ch & 0xFF);
    utf16 += char(ch >> 8);
  }
  return Convert("GBK", "UTF-16LE", utf16.data(), utf16.size(), "?", 2);
}

TCHAR CString::GetAt(int index) const {
  return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : TCHAR(0);
}

void CString::SetAt(int index, TCHAR ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<std::size_t>(index)] = ch;
}

// Only grows the text. The added NULs count in the length until ReleaseBuffer sets it, and the
// pointer lasts only until the string is next changed.
TCHAR* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength));
  return m_text.data();
}

TCHAR* CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return m_text.data();
}

// A length beyond the present text is ignored, so this never grows the string.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    m_text.resize(std::char_traits<char16_t>::length(m_text.c_str()));
  } else if (newLength <= GetLength()) {
    m_text.resize(static_cast<std::size_t>(newLength));
  }
}

CString& CString::operator=(const TCHAR* text) {
  m_text = text ? text : u"";
  return *this;
}

CString& CString::operator+=(const TCHAR* text) {
  if (text) m_text += text;
  return *this;
}

// Compares by UTF-16 unit value, not by language order, and reduces the result to -1, 0 or 1.
int CString::Compare(const TCHAR* text) const {
  const int result = m_text.compare(text ? text : u"");
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Compares lower-cased units; when one text is a prefix of the other, the shorter comes first.
// "abc" against "ABD" gives -1 at the third unit.
int CString::CompareNoCase(const TCHAR* text) const {
  const std::u16string_view other(text ? text : u"");
  const std::size_t n = std::min(m_text.size(), other.size());
  for (std::size_t i = 0; i < n; ++i) {
    const TCHAR a = ToLower(m_text[i]);
    const TCHAR b = ToLower(other[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (m_text.size() == other.size()) return 0;
  return m_text.size() < other.size() ? -1 : 1;
}

CString CString::Left(int count) const {
  return CString(m_text.substr(0, static_cast<std::size_t>(std::clamp(count, 0, GetLength()))));
}

CString CString::Right(int count) const {
  const int n = std::clamp(count, 0, GetLength());
  return CString(m_text.substr(static_cast<std::size_t>(GetLength() - n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count, whose limit depends on it, and no sum of the two can overflow.
  // Mid(3, 10) of "hello" takes 2 units, "lo".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

int CString::Find(TCHAR ch, int start) const {
  // A start equal to the length is allowed; only an empty text can be found there.
  if (start < 0 || start > GetLength()) return -1;
  const auto pos = m_text.find(ch, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const TCHAR* text, int start) const {
  if (!text || start < 0 || start > GetLength()) return -1;
  const auto pos = m_text.find(text, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(TCHAR ch) const {
  const auto pos = m_text.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(const TCHAR* from, const TCHAR* to) {
  const std::u16string_view needle(from ? from : u"");
  const std::u16string_view replacement(to ? to : u"");
  // An empty needle would match at every position and the loop would never end.
  if (needle.empty()) return 0;
  int count = 0;
  std::size_t pos = 0;
  while ((pos = m_text.find(needle, pos)) != std::u16string::npos) {
    m_text.replace(pos, needle.size(), replacement);
    // Continues behind the inserted text, so replacing "a" with "aa" in "aba" ends at "aabaa" with
    // a count of 2.
    pos += replacement.size();
    ++count;
  }
  return count;
}

CString& CString::MakeUpper() {
  for (auto& ch : m_text) ch = ToUpper(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& ch : m_text) ch = ToLower(ch);
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < m_text.size() && IsSpace(m_text[i])) ++i;
  m_text.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_text.empty() && IsSpace(m_text.back())) m_text.pop_back();
  return *this;
}

void CString::Format(const TCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const TCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

void CString::FormatV(const TCHAR* format, va_list args) {
  // Building apart from m_text lets an argument point into this string's own text; a null format
  // leaves the string empty.
  std::u16string out;
  FormatInto(out, format, args);
  m_text = std::move(out);
}

void CString::AppendFormatV(const TCHAR* format, va_list args) { FormatInto(m_text, format, args); }
