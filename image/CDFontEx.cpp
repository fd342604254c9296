/*
 * Draws text through the engine or through GDI, keeping a font for each. CreateFontW comes first,
 * since the drawing methods that use the object's own font do nothing without an owner. GDI breaks
 * lines in a rectangle as the format flags ask, while for the engine the text is split here, line
 * by line, from estimated character widths. The overloads taking an owner and a height build a
 * font for that one call.
 */
#include "image/CDFontEx.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "image/CDrawlith.h"
#include "platform/mfc/CDC.h"

namespace {
constexpr WCHAR kDefaultFace[] = u"宋体";
constexpr int kLineGap = 5;
} // namespace

CDFontEx::~CDFontEx() { DeleteFont(); }

// The GDI font is made even with the engine present, because LogicalHeight reads the line height
// from it. Call DeleteFont before creating again, as the engine id is overwritten.
void CDFontEx::CreateFontW(CWnd* owner, LPCWSTR face, int height, int weight) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith())
    m_nEngineFont = engine->CreateFont(face, height, weight);
  m_Font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, face);
  m_nHeight = height;
  m_pOwner = owner;
}

// Id 0 stands for no engine font, so repeated calls do nothing more.
void CDFontEx::DeleteFont() {
  ID2DInterface* engine = CDrawlith::GetDrawlith();
  if (engine && m_nEngineFont != 0)
    engine->DeleteFont(m_nEngineFont);
  m_nEngineFont = 0;
  if (m_Font.GetSafeHandle())
    m_Font.DeleteObject();
}

// An estimate, not a measurement: at height 16 a Chinese character counts 16 and a Latin letter 8.
int CDFontEx::GetCharLength(WCHAR c, int height) { return c >= 160 ? height : height / 2; }

void CDFontEx::DrawTextW(CDC* dc, LPCWSTR text, RECT* rect, COLORREF color, UINT format) {
  if (!m_pOwner || !text || !rect)
    return;
  if (CDrawlith::GetDrawlith())
    DrawInRectEngine(text, *rect, color, format);
  else
    DrawInRectGdi(dc, text, rect, color, format);
}

void CDFontEx::DrawTextW(CDC* dc, LPCWSTR text, int x, int y, COLORREF color, UINT format) {
  if (!m_pOwner || !text)
    return;
  if (ID2DInterface* engine = CDrawlith::GetDrawlith())
    engine->DrawTextAt(m_pOwner, m_nEngineFont, text, x, y, color, format);
  else
    DrawAtGdi(dc, text, x, y, color, format);
}

void CDFontEx::DrawTextW(CWnd* owner, CDC* dc, int height, int weight, LPCWSTR text, RECT* rect, COLORREF color,
                         UINT format) {
  if (!text || !rect)
    return;
  CDFontEx font;
  font.CreateFontW(owner, kDefaultFace, height, weight);
  if (CDrawlith::GetDrawlith()) {
    // The engine draws on the owner's surface: nothing to draw on without one.
    if (owner)
      font.DrawInRectEngine(text, *rect, color, format);
  } else {
    // Called directly, past the owner check of the member overload, so GDI text in a rectangle
    // works without an owner.
    font.DrawInRectGdi(dc, text, rect, color, format);
  }
}

void CDFontEx::DrawTextW(CWnd* owner, CDC* dc, int height, int weight, LPCWSTR text, int x, int y, COLORREF color,
                         UINT format) {
  if (!owner)
    return;
  CDFontEx font;
  font.CreateFontW(owner, kDefaultFace, height, weight);
  font.DrawTextW(dc, text, x, y, color, format);
}

void CDFontEx::DrawInRectGdi(CDC* dc, LPCWSTR text, RECT* rect, COLORREF color, UINT format) {
  if (!dc || !dc->GetSafeHdc())
    return;
  // DrawText positions by the rectangle and expects top left alignment. The old font is selected
  // back afterwards, since m_Font may be deleted right after this call.
  UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
  COLORREF oldColor = dc->SetTextColor(color);
  CFont* oldFont = dc->SelectObject(&m_Font);
  dc->DrawText(text, -1, rect, format);
  dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetTextAlign(oldAlign);
}

void CDFontEx::DrawAtGdi(CDC* dc, LPCWSTR text, int x, int y, COLORREF color, UINT format) {
  if (!dc || !dc->GetSafeHdc())
    return;
  COLORREF oldColor = dc->SetTextColor(color);
  CFont* oldFont = dc->SelectObject(&m_Font);
  // TextOut knows no DT_ flags, so they become an alignment: with DT_CENTER, x is the middle of
  // the text, and with DT_BOTTOM, y is its lower edge. Other flags are ignored.
  UINT align = TA_LEFT;
  if (format & DT_CENTER)
    align = TA_CENTER;
  else if (format & DT_RIGHT)
    align = TA_RIGHT;
  if (format & DT_BOTTOM)
    align |= TA_BOTTOM;
  UINT oldAlign = dc->SetTextAlign(align);
  std::u16string_view view(text);
  dc->TextOut(x, y, text, int(view.size()));
  dc->SetTextAlign(oldAlign);
  dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
}

int CDFontEx::LogicalHeight() const {
  LOGFONTW font{};
  if (!m_Font.GetSafeHandle() || m_Font.GetLogFont(&font) == 0)
    return m_nHeight;
  // GDI takes a negative height as character height, so the sign is dropped.
  return std::abs(int(font.lfHeight));
}

// Callers check that the engine is there. At width 40 and height 16, four Chinese characters add
// up to 16, 32, 48; the third does not fit, so two are drawn, top moves down by 16 + 5 = 21, and
// the other two follow after the loop.
void CDFontEx::DrawInRectEngine(LPCWSTR text, const RECT& rect, COLORREF color, UINT format) {
  ID2DInterface* engine = CDrawlith::GetDrawlith();
  RECT work = rect;
  std::u16string rest(text);
  if (rest.empty()) {
    engine->DrawTextInRect(m_pOwner, m_nEngineFont, rest.c_str(), &work, color, format);
    return;
  }
  const int width = int(rect.right - rect.left);
  auto drawHead = [&](std::size_t count) {
    std::u16string line = rest.substr(0, count);
    engine->DrawTextInRect(m_pOwner, m_nEngineFont, line.c_str(), &work, color, format);
  };
  int sum = 0;
  std::size_t i = 0;
  while (i < rest.size()) {
    sum += GetCharLength(rest[i], m_nHeight);
    if (sum < width) {
      ++i;
      continue;
    }
    // NOTE: a line takes at least one character, so a character wider than
    // the rectangle cannot stall the walk.
    std::size_t count = std::max<std::size_t>(i, 1);
    int h = LogicalHeight();
    // Without room for this line, the gap and another line, this one is the last. For height 16
    // and top 0 that is any bottom below 37.
    if (work.bottom < 2 * h + work.top + kLineGap) {
      if (format & DT_END_ELLIPSIS)
        rest.insert(count >= 3 ? count - 3 : 0, u"...");
      drawHead(count);
      return;
    }
    drawHead(count);
    work.top += h + kLineGap;
    rest.erase(0, count);
    sum = 0;
    i = 0;
  }
  // Empty only when the last character was itself too wide and was already drawn in the loop.
  if (rest.empty())
    return;
  engine->DrawTextInRect(m_pOwner, m_nEngineFont, rest.c_str(), &work, color, format);
}
