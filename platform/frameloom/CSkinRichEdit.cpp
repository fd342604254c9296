/*
 * Sets up a read-only, multi-line text view that grows by coloured pieces of text added at its
 * end.
 */
#include "platform/frameloom/CSkinRichEdit.h"

#include "platform/frameloom/CSkinResourceManager.h"

BOOL CSkinRichEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CRichEditCtrl::Create(style | ES_MULTILINE | ES_READONLY, rect, parent, id)) return FALSE;
  ApplySkin();
  return TRUE;
}

void CSkinRichEdit::ApplySkin() {
  ModifyStyle(0, ES_MULTILINE | ES_READONLY);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResourceManager::GetInstance()->GetDefaultFont()), FALSE);
  SetBackgroundColor(FALSE, RGB(255, 255, 255));
}

bool CSkinRichEdit::InsertString(LPCTSTR text, COLORREF color) {
  if (!m_hWnd || !text) return false;
  const long end = GetTextLength();
  // The empty selection at the end comes first, so the colour applies to the text about to be
  // inserted and ReplaceSel overwrites nothing the user had selected.
  SetSel(end, end);
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_COLOR;
  format.crTextColor = color;
  SetSelectionCharFormat(format);
  ReplaceSel(text);
  ScrollToEnd();
  return true;
}

bool CSkinRichEdit::CleanScreen() {
  if (!m_hWnd) return false;
  SetWindowText(u"");
  return true;
}
