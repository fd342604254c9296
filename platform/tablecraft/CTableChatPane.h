#pragma once
// The pane of the game frame that shows its table chat: each line in its
// colours, broken at "\n" and wrapped to the pane's width, with a vertical
// scroll bar. It follows the newest line unless the reader scrolled back.

#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/mfc/CWnd.h"
#include "platform/tablecraft/CTableChatLog.h"

class CTableChatPane : public CWnd {
public:
  struct tagChatRow {
    CString text;
    COLORREF textColor;
    COLORREF backColor;
  };

  explicit CTableChatPane(const CTableChatLog* log) : m_pLog(log) {}

  // Takes the lines appended to the log since the last call.
  void UpdateLines();

  int GetRowCount() const { return m_nRowCount; }
  // Row index from the oldest kept row.
  const tagChatRow& GetRow(int index) const;
  int GetTopRow() const { return m_nTopRow; }
  int GetVisibleRowCount() const;
  bool IsAtBottom() const { return m_nTopRow >= MaxTopRow(); }
  void ScrollToRow(int top);

protected:
  // Tells the test probe the lines of the log, oldest first.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

private:
  std::vector<tagChatRow> WrapLine(const tagChatLine& line);
  int CharWidth(WCHAR ch);
  int TextWidth() const;
  int MaxTopRow() const;
  void RewrapAll();
  void UpdateScrollBar();

  const CTableChatLog* m_pLog;
  // The rows of each kept line of the log, in the log's order.
  std::deque<std::vector<tagChatRow>> m_LineRows;
  std::size_t m_nLinesTaken = 0;
  int m_nRowCount = 0;
  int m_nTopRow = 0;
  int m_nRowHeight = 14;
  int m_nWrapWidth = 0;
  std::unordered_map<WCHAR, int> m_CharWidths;
};
