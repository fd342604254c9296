#include "service/LookAlikeNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/win32/Utf.h"

namespace {

bool IsHidden(char16_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) return true;
  switch (c) {
    case 0x00AD:  // soft hyphen
    case 0x034F:  // combining grapheme joiner
    case 0x061C:  // Arabic letter mark
    case 0x115F:
    case 0x1160:  // Hangul fillers
    case 0x1680:  // Ogham space
    case 0x180E:  // Mongolian vowel separator
    case 0x205F:  // medium mathematical space
    case 0x3000:  // ideographic space
    case 0x3164:  // Hangul filler
    case 0xFEFF:  // zero-width no-break space
    case 0xFFA0:  // half-width Hangul filler
      return true;
    default: break;
  }
  // Spaces of every width, zero-width characters and marks, line and
  // paragraph separators, embeddings, overrides, isolates and invisible
  // operators; variation selectors; specials.
  return (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c >= 0xFFF0;
}

// Tags and the supplementary variation selectors are invisible too.
bool IsHiddenAbove(char32_t c) { return c >= 0xE0000 && c <= 0xE0FFF; }

// Cyrillic and Greek letters drawn like a Latin one, as the lower-case Latin
// letter; sorted by the first.
constexpr std::array<std::pair<char16_t, char16_t>, 51> kLookAlikes = {{
    {u'Α', u'a'}, {u'Β', u'b'}, {u'Ε', u'e'}, {u'Ζ', u'z'}, {u'Η', u'h'}, {u'Ι', u'i'}, {u'Κ', u'k'},
    {u'Μ', u'm'}, {u'Ν', u'n'}, {u'Ο', u'o'}, {u'Ρ', u'p'}, {u'Τ', u't'}, {u'Υ', u'y'}, {u'Χ', u'x'},
    {u'α', u'a'}, {u'ι', u'i'}, {u'κ', u'k'}, {u'ν', u'v'}, {u'ο', u'o'}, {u'ρ', u'p'}, {u'υ', u'u'},
    {u'Ѕ', u's'}, {u'І', u'i'}, {u'Ј', u'j'}, {u'А', u'a'}, {u'В', u'b'}, {u'Е', u'e'}, {u'К', u'k'},
    {u'М', u'm'}, {u'Н', u'h'}, {u'О', u'o'}, {u'Р', u'p'}, {u'С', u'c'}, {u'Т', u't'}, {u'У', u'y'},
    {u'Х', u'x'}, {u'а', u'a'}, {u'е', u'e'}, {u'о', u'o'}, {u'р', u'p'}, {u'с', u'c'}, {u'у', u'y'},
    {u'х', u'x'}, {u'ѕ', u's'}, {u'і', u'i'}, {u'ј', u'j'}, {u'Ԁ', u'd'}, {u'ԁ', u'd'}, {u'Ԛ', u'q'},
    {u'ԛ', u'q'}, {u'ԝ', u'w'},
}};

char16_t Fold(char16_t c) {
  // Full-width ASCII.
  if (c >= 0xFF01 && c <= 0xFF5E) c = char16_t(c - 0xFF01 + 0x21);
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  const auto found = std::lower_bound(kLookAlikes.begin(), kLookAlikes.end(), c,
                                      [](const std::pair<char16_t, char16_t>& entry, char16_t key) { return entry.first < key; });
  if (found != kLookAlikes.end() && found->first == c) return found->second;
  // The other Greek and Cyrillic capitals, to lower case.
  if ((c >= 0x0391 && c <= 0x03A9) || (c >= 0x0410 && c <= 0x042F)) return char16_t(c + 32);
  if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 80);
  return c;
}

}  // namespace

namespace LookAlikeNames {

bool HasHiddenCharacters(std::u16string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c < 0xD800 || c > 0xDFFF) {
      if (IsHidden(c)) return true;
      continue;
    }
    // A surrogate stands only as the first of a pair.
    if (c > 0xDBFF || i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return true;
    if (IsHiddenAbove(0x10000 + ((char32_t(c) - 0xD800) << 10) + (name[i + 1] - 0xDC00))) return true;
    ++i;
  }
  return false;
}

std::u16string Folded(std::u16string_view name) {
  std::u16string folded;
  folded.reserve(name.size());
  for (char16_t c : name) folded.push_back(Fold(c));
  return folded;
}

std::string Quoted(std::u16string_view name) {
  constexpr std::size_t LONGEST = 32;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < name.size() && i < LONGEST; ++i) {
    const char16_t c = name[i];
    if (c == u'"' || c == u'\\' || HasHiddenCharacters(name.substr(i, 1))) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(c));
      quoted += escaped;
    } else {
      quoted += Utf8FromUtf16(name.substr(i, 1));
    }
  }
  return quoted + (name.size() > LONGEST ? "...\"" : "\"");
}

}  // namespace LookAlikeNames
