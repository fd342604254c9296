/*
 * Carries out the rich edit calls that need more than one message or a buffer for the text.
 * Selections and ranges are character positions whose end is exclusive, so end minus start is the
 * number of characters.
 */
#include "platform/mfc/CRichEditCtrl.h"

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return InitViewControls() && CWnd::CreateEx(0, RICHEDIT_CLASS, u"", style | WS_CHILD, rect, parent, id);
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
  CHARRANGE range{};
  GetSel(range);
  start = range.cpMin;
  end = range.cpMax;
}

void CRichEditCtrl::ReplaceSel(LPCTSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, WPARAM(canUndo), reinterpret_cast<LPARAM>(text));
}

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE range{};
  GetSel(range);
  CString text;
  const int length = range.cpMax - range.cpMin;
  // A selection from 5 to 9 needs 4 characters, and the control writes a terminator after them.
  LPTSTR buffer = text.GetBufferSetLength(length);
  SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
  return text;
}

long CRichEditCtrl::GetTextRange(int first, int last, CString& text) const {
  // A negative last means the end of the text: first 3 in a text of 10 characters gives a length
  // of 7.
  const int end = last < 0 ? int(GetTextLength()) : last;
  const int length = end > first ? end - first : 0;
  TEXTRANGE range{};
  range.chrg = CHARRANGE{first, end};
  range.lpstrText = text.GetBufferSetLength(length);
  const long copied = long(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
  // The string is cut to what the control really copied, which can be less than was asked.
  text.ReleaseBuffer(int(copied));
  return copied;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& format) const {
  // The control tells the versions of this structure apart by cbSize, so it must be set before the
  // message goes out.
  format.cbSize = sizeof(CHARFORMAT2);
  return DWORD(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&format)));
}
