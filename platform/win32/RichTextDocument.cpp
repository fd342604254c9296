/*
 * Edits text kept as one string beside a sorted list of style runs that cover it without gaps. A
 * change to a range goes one way: Split cuts the runs at its two ends, the runs between are
 * restyled or removed, and Merge joins equal neighbours again. An inline object is one character
 * whose run carries an id that leads into the object map. Inserted text starts without detected
 * links, so DetectUrls has to run after an edit for them to appear.
 */
#include "platform/win32/RichTextDocument.h"

#include <algorithm>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000; }

}  // namespace

// The object id and autoLink stay as they are, so formatting neither detaches an inline object nor
// drops a detected link.
void CharStyle::Apply(const CHARFORMAT2W& format) {
  const DWORD mask = format.dwMask;
  const DWORD effects = format.dwEffects;
  if (mask & CFM_BOLD) bold = effects & CFE_BOLD;
  if (mask & CFM_ITALIC) italic = effects & CFE_ITALIC;
  if (mask & CFM_UNDERLINE) underline = effects & CFE_UNDERLINE;
  if (mask & CFM_STRIKEOUT) strikeOut = effects & CFE_STRIKEOUT;
  if (mask & CFM_LINK) link = effects & CFE_LINK;
  if (mask & CFM_COLOR) {
    autoColor = (effects & CFE_AUTOCOLOR) != 0;
    color = format.crTextColor;
  }
  if (mask & CFM_SIZE && format.yHeight > 0) height = format.yHeight;
  if (mask & CFM_FACE) face = std::u16string(format.szFaceName, std::u16string_view(format.szFaceName).size());
  if (mask & CFM_CHARSET) charSet = format.bCharSet;
  // Comes after CFM_BOLD and so wins over it: with both bits set, CFE_BOLD on and a weight of 400,
  // bold ends up false. The shorter CHARFORMATW ends before this field, hence the size test.
  if (mask & CFM_WEIGHT && format.cbSize >= sizeof(CHARFORMAT2W)) bold = format.wWeight >= FW_SEMIBOLD;
  if (mask & CFM_BACKCOLOR && format.cbSize >= sizeof(CHARFORMAT2W))
    backColor = (effects & CFE_AUTOBACKCOLOR) ? CLR_INVALID : format.crBackColor;
}

// The caller must set cbSize first: it decides whether the fields past the shorter structure are
// written.
void CharStyle::Fill(CHARFORMAT2W& format) const {
  const UINT size = format.cbSize;
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_LINK | CFM_COLOR | CFM_SIZE |
                  CFM_FACE | CFM_CHARSET;
  format.dwEffects = (bold ? CFE_BOLD : 0) | (italic ? CFE_ITALIC : 0) | (underline ? CFE_UNDERLINE : 0) |
                     (strikeOut ? CFE_STRIKEOUT : 0) | (link || autoLink ? CFE_LINK : 0) |
                     (autoColor ? CFE_AUTOCOLOR : 0);
  format.yHeight = height;
  format.crTextColor = color;
  format.bCharSet = charSet;
  const std::size_t count = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.data(), count, format.szFaceName);
  format.szFaceName[count] = 0;
  if (size >= sizeof(CHARFORMAT2W)) {
    format.dwMask |= CFM_WEIGHT | CFM_BACKCOLOR;
    format.wWeight = WORD(bold ? FW_BOLD : FW_NORMAL);
    format.crBackColor = backColor == CLR_INVALID ? 0 : backColor;
    if (backColor == CLR_INVALID) format.dwEffects |= CFE_AUTOBACKCOLOR;
  }
}

std::size_t RichTextDocument::RunAt(int position) const {
  if (m_runs.empty()) return 0;
  // Finds the first run that starts after position and steps back one. With runs starting at 0, 5
  // and 9, position 7 gives the run at 5.
  const auto after =
      std::upper_bound(m_runs.begin(), m_runs.end(), position, [](int at, const Run& run) { return at < run.start; });
  return after == m_runs.begin() ? 0 : std::size_t(after - m_runs.begin()) - 1;
}

// At or past the end of the text the result is the run count, which serves as an exclusive upper
// index. Callers split start before end, so the second cut inserts behind the first index and
// leaves it valid. A run at 4 of length 6, cut at 7, becomes two runs of 3.
std::size_t RichTextDocument::Split(int position) {
  if (m_runs.empty() || position >= Length()) return m_runs.size();
  const std::size_t i = RunAt(position);
  if (m_runs[i].start == position) return i;
  Run tail = m_runs[i];
  const int cut = position - tail.start;
  m_runs[i].length = cut;
  tail.start = position;
  tail.length -= cut;
  m_runs.insert(m_runs.begin() + std::ptrdiff_t(i) + 1, tail);
  return i + 1;
}

void RichTextDocument::Merge(int start, int end) {
  if (m_runs.empty()) return;
  // Begins with the run left of start, which may now equal its new neighbour. Runs are packed in
  // place, with kept as the next slot to write. Joining needs just a longer length, because the
  // runs are contiguous.
  const std::size_t first = RunAt(start - 1);
  const std::size_t last = std::min(m_runs.size(), RunAt(end) + 2);
  std::size_t kept = first;
  for (std::size_t i = first; i < last; ++i) {
    if (m_runs[i].length <= 0) continue;
    if (kept > first && m_runs[kept - 1].style == m_runs[i].style && m_runs[i].style.object == 0) {
      m_runs[kept - 1].length += m_runs[i].length;
    } else {
      if (kept != i) m_runs[kept] = std::move(m_runs[i]);
      ++kept;
    }
  }
  m_runs.erase(m_runs.begin() + std::ptrdiff_t(kept), m_runs.begin() + std::ptrdiff_t(last));
}

int RichTextDocument::Replace(int start, int end, std::u16string_view text, const CharStyle& style) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  // Both splits come before m_text changes, since Split compares with Length() and the runs still
  // describe the old text.
  const std::size_t first = Split(start);
  const std::size_t last = Split(end);
  for (std::size_t i = first; i < last; ++i)
    if (m_runs[i].style.object) m_objects.erase(m_runs[i].style.object);
  m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
  const int delta = int(text.size()) - (end - start);
  for (std::size_t i = first; i < m_runs.size(); ++i) m_runs[i].start += delta;
  if (!text.empty()) {
    // A style taken from an object's character would otherwise make plain text pass for that
    // object.
    CharStyle plain = style;
    plain.object = 0;
    plain.autoLink = false;
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), Run{start, int(text.size()), plain});
  }
  m_text.replace(std::size_t(start), std::size_t(end - start), text);
  Merge(start, start + int(text.size()));
  return start + int(text.size());
}

void RichTextDocument::Format(int start, int end, const CHARFORMAT2W& format) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  if (start == end) return;
  const std::size_t first = Split(start);
  const std::size_t last = Split(end);
  for (std::size_t i = first; i < last; ++i) m_runs[i].style.Apply(format);
  Merge(start, end);
}

const CharStyle& RichTextDocument::StyleAt(int position) const {
  if (m_runs.empty()) return m_base;
  return m_runs[RunAt(std::clamp(position, 0, Length() - 1))].style;
}

bool RichTextDocument::LinkAt(int position, CHARRANGE& range) const {
  if (position < 0 || position >= Length()) return false;
  auto isLink = [&](int at) {
    const CharStyle& style = StyleAt(at);
    return style.link || style.autoLink;
  };
  if (!isLink(position)) return false;
  int start = position;
  int end = position + 1;
  while (start > 0 && isLink(start - 1)) --start;
  while (end < Length() && isLink(end)) ++end;
  range = CHARRANGE{start, end};
  return true;
}

void RichTextDocument::DetectUrls(int start, int end) {
  // The range grows to whole words, because an edit inside an address can make or break the link
  // as a whole.
  start = std::clamp(start, 0, Length());
  end = end < 0 ? Length() : std::clamp(end, start, Length());
  while (start > 0 && !IsSpace(m_text[std::size_t(start) - 1])) --start;
  while (end < Length() && !IsSpace(m_text[std::size_t(end)])) ++end;
  if (start == end) return;
  const std::size_t firstRun = Split(start);
  const std::size_t lastRun = Split(end);
  for (std::size_t r = firstRun; r < lastRun; ++r) m_runs[r].style.autoLink = false;
  std::vector<CHARRANGE> found;
  for (int i = start; i < end;) {
    if (IsSpace(m_text[std::size_t(i)])) {
      ++i;
      continue;
    }
    int wordEnd = i;
    while (wordEnd < end && !IsSpace(m_text[std::size_t(wordEnd)])) ++wordEnd;
    const std::u16string_view word(m_text.data() + i, std::size_t(wordEnd - i));
    for (std::u16string_view prefix : {std::u16string_view(u"http://"), std::u16string_view(u"https://"),
                                       std::u16string_view(u"www.")}) {
      const std::size_t at = word.find(prefix);
      if (at != std::u16string_view::npos && word.size() > at + prefix.size()) {
        found.push_back(CHARRANGE{i + LONG(at), wordEnd});
        break;
      }
    }
    i = wordEnd;
  }
  for (const CHARRANGE& range : found) {
    const std::size_t first = Split(range.cpMin);
    const std::size_t last = Split(range.cpMax);
    for (std::size_t r = first; r < last; ++r)
      if (!m_runs[r].style.object) m_runs[r].style.autoLink = true;
  }
  Merge(start, end);
}

int RichTextDocument::InsertObject(int position, const REOBJECTSPAN& object, const CharStyle& style) {
  position = std::clamp(position, 0, Length());
  const int id = ++m_nextObject;
  m_objects[id] = object;
  Replace(position, position, std::u16string(1, WCH_EMBEDDING), style);
  // Replace clears the object id and may have merged the new character into an equal neighbour. It
  // is cut out again so that the id lands on this one character.
  const std::size_t first = Split(position);
  Split(position + 1);
  m_runs[first].style.object = id;
  Merge(position, position + 1);
  return id;
}

// The pointer holds until the object's character is replaced, which erases the map entry.
const REOBJECTSPAN* RichTextDocument::Object(int id) const {
  auto it = m_objects.find(id);
  return it == m_objects.end() ? nullptr : &it->second;
}
