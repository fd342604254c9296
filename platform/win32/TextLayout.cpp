/*
 * Lays text out in stages: Lines strips prefixes, splits at line ends, wraps each paragraph if
 * asked, limits the count by height, and last shortens and measures what remains. Until that last
 * stage the pieces are views into one local string, which must not change once they are taken.
 * Text advances by whole characters from CharLength, so a surrogate pair is never split.
 */
#include "platform/win32/TextLayout.h"

#include "platform/win32/WinGdi.h"

namespace {

constexpr std::u16string_view kEllipsis = u"...";

// Length of the character at i: 2 for a surrogate pair.
std::size_t CharLength(std::u16string_view text, std::size_t i) {
  // An unpaired surrogate counts as one unit, so callers move forward even through malformed text.
  if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
    return 2;
  return 1;
}

bool IsCjk(char16_t c) {
  return (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4) || (c >= 0xF900 && c < 0xFB00) ||
         (c >= 0xFF00 && c < 0xFFF0);
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimRight(std::u16string_view text) {
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// Breaks one paragraph into lines no wider than width where it can: after
// spaces, between CJK characters, and inside a word that fits no line alone.
void WrapParagraph(std::u16string_view text, int width, const TextLayout::Measure& measure,
                   std::vector<std::u16string_view>* out) {
  // An empty paragraph still gives a line, which keeps blank lines in the text.
  if (text.empty()) {
    out->push_back(text);
    return;
  }
  // Each turn takes one line off the front. With every character 1 wide and a width of 5, "abc
  // defg" stops at the "e"; the last break is the space, so the lines are "abc" and "defg".
  while (!text.empty()) {
    int used = 0;
    std::size_t fit = 0;      // characters that fit
    bool canBreak = false;
    std::size_t breakAt = 0;  // end of the line at the last break opportunity
    std::size_t resumeAt = 0; // where the next line starts after that break
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t n = CharLength(text, i);
      int w = measure(text.substr(i, n));
      if (IsSpace(text[i])) {
        // A space may hang past the edge; the line breaks after it.
        canBreak = true;
        breakAt = i;
        resumeAt = i + n;
        used += w;
        i += n;
        fit = i;
        continue;
      }
      // Either neighbour being CJK is enough to allow a break. After a space no new one is noted,
      // since the space has already set it.
      if (i > 0 && (IsCjk(text[i]) || IsCjk(text[i - 1])) && !IsSpace(text[i - 1])) {
        canBreak = true;
        breakAt = i;
        resumeAt = i;
      }
      // The first character is taken even when it is wider than the line; otherwise the loop would
      // never advance.
      if (used + w > width && fit > 0)
        break;
      used += w;
      i += n;
      fit = i;
    }
    if (i >= text.size()) {
      out->push_back(TrimRight(text));
      return;
    }
    // A break at 0 comes from a leading space and would give an empty line, so the text is cut
    // where it stops fitting: "abcdefg" in a width of 5 becomes "abcde" and "fg".
    if (!canBreak || breakAt == 0) {
      breakAt = fit;
      resumeAt = fit;
    }
    out->push_back(TrimRight(text.substr(0, breakAt)));
    text.remove_prefix(resumeAt);
    while (!text.empty() && IsSpace(text.front()))
      text.remove_prefix(1);
  }
}

} // namespace

int TextLayout::Width(std::u16string_view text, const Measure& measure) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    width += measure(text.substr(i, n));
    i += n;
  }
  return width;
}

std::u16string TextLayout::StripPrefixes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "A&&B &C" becomes "A&B C". A lone '&' at the very end is dropped too.
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

std::u16string TextLayout::Ellipsize(std::u16string_view line, int width, const Measure& measure, bool always) {
  if (!always && Width(line, measure) <= width)
    return std::u16string(line);
  // With characters 1 wide and a width of 6, three remain for text and "abcdefgh" becomes
  // "abc...". When the width is smaller than the dots the budget is negative, no text is kept, and
  // the dots alone come back, wider than asked.
  int budget = width - Width(kEllipsis, measure);
  int used = 0;
  std::size_t keep = 0;
  while (keep < line.size()) {
    std::size_t n = CharLength(line, keep);
    int w = measure(line.substr(keep, n));
    if (used + w > budget)
      break;
    used += w;
    keep += n;
  }
  return std::u16string(line.substr(0, keep)) + std::u16string(kEllipsis);
}

std::vector<TextLine> TextLayout::Lines(std::u16string_view text, UINT format, int width, int lineHeight,
                                        int maxHeight, const Measure& measure) {
  std::u16string plain = (format & DT_NOPREFIX) ? std::u16string(text) : StripPrefixes(text);
  std::vector<std::u16string_view> pieces;
  if (format & DT_SINGLELINE) {
    // Line ends are removed without a space in their place, so "a\r\nb" becomes "ab".
    std::erase_if(plain, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    pieces.push_back(plain);
  } else {
    std::u16string_view rest = plain;
    while (true) {
      std::size_t end = rest.find_first_of(u"\r\n");
      std::u16string_view paragraph = rest.substr(0, end);
      if (format & DT_WORDBREAK)
        WrapParagraph(paragraph, width, measure, &pieces);
      else
        pieces.push_back(paragraph);
      if (end == std::u16string_view::npos)
        break;
      // CR LF counts as one line end. Text that finishes with a line end gives one more, empty
      // line: "a\n" makes two.
      std::size_t skip = (rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n') ? 2 : 1;
      rest.remove_prefix(end + skip);
    }
  }

  std::size_t shown = pieces.size();
  bool cut = false;
  if (maxHeight > 0 && lineHeight > 0 && !(format & DT_SINGLELINE)) {
    // For a height of 50 and lines of 20, whole is 2 and partial is 3. An edit control leaves out
    // the line that would be cut off; otherwise it is kept. Wrapped text with an end ellipsis uses
    // whole lines, but at least one.
    std::size_t whole = static_cast<std::size_t>(maxHeight / lineHeight);
    std::size_t partial = static_cast<std::size_t>((maxHeight + lineHeight - 1) / lineHeight);
    std::size_t limit = (format & DT_EDITCONTROL) ? whole : partial;
    if ((format & DT_END_ELLIPSIS) && (format & DT_WORDBREAK))
      limit = std::max<std::size_t>(whole, 1);
    if (limit < shown) {
      shown = limit;
      cut = true;
    }
  }

  std::vector<TextLine> lines;
  lines.reserve(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    std::u16string line(pieces[i]);
    if (format & DT_END_ELLIPSIS) {
      // The last line shown of a cut text always ends in the ellipsis.
      bool last = cut && i + 1 == shown && (format & DT_WORDBREAK);
      line = Ellipsize(line, width, measure, last);
    }
    lines.push_back(TextLine{line, Width(line, measure)});
  }
  return lines;
}
