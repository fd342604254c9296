#include "platform/win32/RichTextDocument.h"

#include <algorithm>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000; }

}  // namespace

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
  if (mask & CFM_WEIGHT && format.cbSize >= sizeof(CHARFORMAT2W)) bold = format.wWeight >= FW_SEMIBOLD;
  if (mask & CFM_BACKCOLOR && format.cbSize >= sizeof(CHARFORMAT2W))
    backColor = (effects & CFE_AUTOBACKCOLOR) ? CLR_INVALID : format.crBackColor;
}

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

std::size_t RichTextDocument::Split(int position) {
  std::size_t i = 0;
  while (i < m_runs.size() && m_runs[i].start + m_runs[i].length <= position) ++i;
  if (i == m_runs.size() || m_runs[i].start == position) return i;
  Run tail = m_runs[i];
  const int cut = position - tail.start;
  m_runs[i].length = cut;
  tail.start = position;
  tail.length -= cut;
  m_runs.insert(m_runs.begin() + std::ptrdiff_t(i) + 1, tail);
  return i + 1;
}

void RichTextDocument::Merge() {
  std::vector<Run> merged;
  for (Run& run : m_runs) {
    if (run.length <= 0) continue;
    if (!merged.empty() && merged.back().style == run.style && run.style.object == 0) merged.back().length += run.length;
    else merged.push_back(run);
  }
  m_runs = std::move(merged);
}

int RichTextDocument::Replace(int start, int end, std::u16string_view text, const CharStyle& style) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  const std::size_t first = Split(start);
  const std::size_t last = Split(end);
  for (std::size_t i = first; i < last; ++i)
    if (m_runs[i].style.object) m_objects.erase(m_runs[i].style.object);
  m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
  const int delta = int(text.size()) - (end - start);
  for (std::size_t i = first; i < m_runs.size(); ++i) m_runs[i].start += delta;
  if (!text.empty()) {
    CharStyle plain = style;
    plain.object = 0;
    plain.autoLink = false;
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), Run{start, int(text.size()), plain});
  }
  m_text.replace(std::size_t(start), std::size_t(end - start), text);
  Merge();
  return start + int(text.size());
}

void RichTextDocument::Format(int start, int end, const CHARFORMAT2W& format) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  if (start == end) return;
  const std::size_t first = Split(start);
  const std::size_t last = Split(end);
  for (std::size_t i = first; i < last; ++i) m_runs[i].style.Apply(format);
  Merge();
}

const CharStyle& RichTextDocument::StyleAt(int position) const {
  if (m_runs.empty()) return m_base;
  position = std::clamp(position, 0, Length() - 1);
  for (const Run& run : m_runs)
    if (position < run.start + run.length) return run.style;
  return m_runs.back().style;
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

void RichTextDocument::DetectUrls() {
  for (Run& run : m_runs) run.style.autoLink = false;
  Merge();
  std::vector<CHARRANGE> found;
  for (int i = 0; i < Length();) {
    if (IsSpace(m_text[std::size_t(i)])) {
      ++i;
      continue;
    }
    int end = i;
    while (end < Length() && !IsSpace(m_text[std::size_t(end)])) ++end;
    const std::u16string_view word(m_text.data() + i, std::size_t(end - i));
    for (std::u16string_view prefix : {std::u16string_view(u"http://"), std::u16string_view(u"https://"),
                                       std::u16string_view(u"www.")}) {
      const std::size_t at = word.find(prefix);
      if (at != std::u16string_view::npos && word.size() > at + prefix.size()) {
        found.push_back(CHARRANGE{i + LONG(at), end});
        break;
      }
    }
    i = end;
  }
  for (const CHARRANGE& range : found) {
    const std::size_t first = Split(range.cpMin);
    const std::size_t last = Split(range.cpMax);
    for (std::size_t r = first; r < last; ++r)
      if (!m_runs[r].style.object) m_runs[r].style.autoLink = true;
  }
  Merge();
}

int RichTextDocument::InsertObject(int position, const REOBJECTSPAN& object, const CharStyle& style) {
  position = std::clamp(position, 0, Length());
  const int id = ++m_nextObject;
  m_objects[id] = object;
  Replace(position, position, std::u16string(1, WCH_EMBEDDING), style);
  const std::size_t first = Split(position);
  Split(position + 1);
  m_runs[first].style.object = id;
  Merge();
  return id;
}

const REOBJECTSPAN* RichTextDocument::Object(int id) const {
  auto it = m_objects.find(id);
  return it == m_objects.end() ? nullptr : &it->second;
}
