/*
 * Turns the chat log into wrapped rows and paints the ones that fit from m_nTopRow down.
 * UpdateLines wraps just the newly appended lines, while OnSize has RewrapAll redo everything when
 * the text width changes. Both keep m_LineRows, with one entry per log line, in step with
 * m_nRowCount, which scrolling and the scroll bar rely on. The pane reads the log through a
 * pointer it does not own, and the log does not notify it, so UpdateLines has to be called after
 * appends.
 */
#include "platform/tablecraft/CTableChatPane.h"

#include <algorithm>

#include "platform/mfc/CClientDC.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/WinControls.h"

namespace {

constexpr int kMargin = 4;
constexpr int kWheelRows = 3;

}  // namespace

LRESULT CTableChatPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CWnd::WindowProc(message, wParam, lParam);
  // The sender passes the address of its row list in lParam; whole log lines go in, not wrapped
  // rows.
  ProbeRows& rows = *reinterpret_cast<ProbeRows*>(lParam);
  if (m_pLog != nullptr) {
    for (const tagChatLine& line : m_pLog->GetLines()) rows.push_back({u"line", std::u16string(line.text.GetString())});
  }
  return TRUE;
}

int CTableChatPane::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CClientDC dc(this);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ControlTheme::DefaultFont());
  TEXTMETRICW metrics{};
  // Row height must be settled before UpdateLines, which divides by it; if the metrics call fails,
  // the default of 14 stays.
  if (::GetTextMetricsW(dc.GetSafeHdc(), &metrics)) m_nRowHeight = metrics.tmHeight + 2;
  ::SelectObject(dc.GetSafeHdc(), old);
  UpdateLines();
  return 0;
}

// Walks the lines, subtracting each one's row count: with lines of 2 and 3 rows, index 3 becomes 1
// in the second line. An index past the end yields a shared empty row. The reference holds only
// until the rows are rebuilt or dropped.
const CTableChatPane::tagChatRow& CTableChatPane::GetRow(int index) const {
  for (const std::vector<tagChatRow>& rows : m_LineRows) {
    if (index < static_cast<int>(rows.size())) return rows[static_cast<std::size_t>(index)];
    index -= static_cast<int>(rows.size());
  }
  static const tagChatRow none{CString(), 0, 0};
  return none;
}

int CTableChatPane::TextWidth() const {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // At least 1, even before the window exists or when it is narrower than its margins.
  return std::max(1, client.Width() - 2 * kMargin);
}

int CTableChatPane::GetVisibleRowCount() const {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  return std::max(1, (client.Height() - 2 * kMargin) / m_nRowHeight);
}

int CTableChatPane::MaxTopRow() const { return std::max(0, m_nRowCount - GetVisibleRowCount()); }

// Measures a character once and caches it, since wrapping asks for every character of every line.
// The cache is not cleared, so it assumes the font stays the same.
int CTableChatPane::CharWidth(WCHAR ch) {
  const auto found = m_CharWidths.find(ch);
  if (found != m_CharWidths.end()) return found->second;
  CClientDC dc(this);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ControlTheme::DefaultFont());
  SIZE size{};
  ::GetTextExtentPoint32W(dc.GetSafeHdc(), &ch, 1, &size);
  ::SelectObject(dc.GetSafeHdc(), old);
  m_CharWidths[ch] = size.cx;
  return size.cx;
}

std::vector<CTableChatPane::tagChatRow> CTableChatPane::WrapLine(const tagChatLine& line) {
  const COLORREF textColor = line.kind == ChatKind::System   ? CTableChatLog::SYSTEM_TEXT_COLOR
                             : line.kind == ChatKind::Notice ? CTableChatLog::NOTICE_TEXT_COLOR
                                                             : line.textColor;
  const COLORREF backColor = line.kind == ChatKind::Color ? line.backColor : CTableChatLog::FIELD_COLOR;
  std::vector<tagChatRow> rows;
  CString row;
  int width = 0;
  const auto endRow = [&] {
    rows.push_back(tagChatRow{row, textColor, backColor});
    row.Empty();
    width = 0;
  };
  const CString& text = line.text;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR ch = text[i];
    if (ch == u'\r') continue;
    if (ch == u'\n') {
      endRow();
      continue;
    }
    const int advance = CharWidth(ch);
    // With a wrap width of 20 and characters 8 wide, two fit (16) and the third (24) starts a new
    // row. The width > 0 test lets a character wider than the pane stand alone instead of leaving
    // an empty row before it.
    if (width > 0 && width + advance > m_nWrapWidth) endRow();
    row += ch;
    width += advance;
  }
  // Runs even for empty text, so each line owns at least one row; "a\n" gives "a" and an empty
  // row.
  endRow();
  return rows;
}

void CTableChatPane::UpdateLines() {
  if (GetSafeHwnd() == nullptr || m_pLog == nullptr) return;
  // Must be read before the rows change, as new rows move the bottom away from m_nTopRow.
  const bool follow = IsAtBottom();
  m_nWrapWidth = TextWidth();
  const std::deque<tagChatLine>& lines = m_pLog->GetLines();
  // The append count reveals new lines even when the log is full and its size no longer grows.
  // With 298 taken and 305 appended, 7 are fresh; the cap covers lines that were dropped before
  // being taken.
  const std::size_t fresh = std::min(m_pLog->GetAppendCount() - m_nLinesTaken, lines.size());
  m_nLinesTaken = m_pLog->GetAppendCount();
  for (std::size_t i = lines.size() - fresh; i < lines.size(); ++i) {
    m_LineRows.push_back(WrapLine(lines[i]));
    m_nRowCount += static_cast<int>(m_LineRows.back().size());
  }
  int dropped = 0;
  // The log dropped the same number from its front: 298 + 7 entries against 300 lines removes 5.
  while (m_LineRows.size() > lines.size()) {
    dropped += static_cast<int>(m_LineRows.front().size());
    m_nRowCount -= static_cast<int>(m_LineRows.front().size());
    m_LineRows.pop_front();
  }
  // Moving up by the dropped rows keeps the same text in view for a reader who scrolled back: top
  // row 40 with 6 rows dropped becomes 34.
  m_nTopRow = follow ? MaxTopRow() : std::clamp(m_nTopRow - dropped, 0, MaxTopRow());
  UpdateScrollBar();
  Invalidate(FALSE);
}

void CTableChatPane::RewrapAll() {
  m_nWrapWidth = TextWidth();
  const bool follow = IsAtBottom();
  m_LineRows.clear();
  m_nRowCount = 0;
  if (m_pLog != nullptr) {
    for (const tagChatLine& line : m_pLog->GetLines()) {
      m_LineRows.push_back(WrapLine(line));
      m_nRowCount += static_cast<int>(m_LineRows.back().size());
    }
    // Marks the whole log as taken, or the next UpdateLines would add these lines twice.
    m_nLinesTaken = m_pLog->GetAppendCount();
  }
  m_nTopRow = follow ? MaxTopRow() : std::min(m_nTopRow, MaxTopRow());
  UpdateScrollBar();
}

void CTableChatPane::ScrollToRow(int top) {
  const int clamped = std::clamp(top, 0, MaxTopRow());
  if (clamped == m_nTopRow) return;
  m_nTopRow = clamped;
  UpdateScrollBar();
  Invalidate(FALSE);
}

void CTableChatPane::UpdateScrollBar() {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // nMax is inclusive: 50 rows give 0 to 49, and with a page of 10 the thumb stops at 40, the same
  // as MaxTopRow.
  info.nMax = std::max(0, m_nRowCount - 1);
  info.nPage = static_cast<UINT>(GetVisibleRowCount());
  info.nPos = m_nTopRow;
  ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &info, TRUE);
}

void CTableChatPane::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A change of height alone leaves the wrapping valid, so only the top row and page size are
  // adjusted.
  if (TextWidth() != m_nWrapWidth) {
    RewrapAll();
  } else {
    m_nTopRow = std::min(m_nTopRow, MaxTopRow());
    UpdateScrollBar();
  }
  Invalidate(FALSE);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CTableChatPane::OnEraseBkgnd(CDC*) { return TRUE; }

void CTableChatPane::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, CTableChatLog::FIELD_COLOR);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ControlTheme::DefaultFont());
  dc.SetBkMode(TRANSPARENT);
  int y = kMargin;
  for (int index = m_nTopRow; index < m_nRowCount && y < client.bottom - kMargin; ++index) {
    const tagChatRow& row = GetRow(index);
    if (row.backColor != CTableChatLog::FIELD_COLOR) {
      dc.FillSolidRect(client.left + kMargin, y, client.Width() - 2 * kMargin, m_nRowHeight, row.backColor);
    }
    dc.SetTextColor(row.textColor);
    dc.TextOut(kMargin, y + 1, row.text);
    y += m_nRowHeight;
  }
  ::SelectObject(dc.GetSafeHdc(), old);
  CBrush border(ControlTheme::kBorder);
  dc.FrameRect(&client, &border);
}

void CTableChatPane::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  switch (code) {
    case SB_LINEUP: ScrollToRow(m_nTopRow - 1); break;
    case SB_LINEDOWN: ScrollToRow(m_nTopRow + 1); break;
    case SB_PAGEUP: ScrollToRow(m_nTopRow - GetVisibleRowCount()); break;
    case SB_PAGEDOWN: ScrollToRow(m_nTopRow + GetVisibleRowCount()); break;
    case SB_TOP: ScrollToRow(0); break;
    case SB_BOTTOM: ScrollToRow(MaxTopRow()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollToRow(static_cast<int>(pos)); break;
    default: CWnd::OnVScroll(code, pos, bar); break;
  }
}

BOOL CTableChatPane::OnMouseWheel(UINT, short delta, CPoint) {
  // A positive delta, the wheel turned away from the user, goes to older rows: 120 moves up 3
  // rows.
  ScrollToRow(m_nTopRow - (delta / WHEEL_DELTA) * kWheelRows);
  return TRUE;
}
