/*
 * Adds a prompt to the skinned edit by painting it in the overlay step, so the prompt is never
 * part of the window text. Whether it shows is worked out afresh at each paint from the text
 * length and the focus.
 */
#include "platform/frameloom/CSkinEditEx.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

void CSkinEditEx::SetPromptText(LPCTSTR text) {
  m_strPrompt = text ? text : u"";
  if (m_hWnd) Invalidate(TRUE);
}

bool CSkinEditEx::IsShowingPrompt() const {
  return !m_strPrompt.IsEmpty() && GetWindowTextLength() == 0 && ::GetFocus() != m_hWnd;
}

void CSkinEditEx::DrawOverlay(CDC* dc, const CRect& client) {
  if (IsShowingPrompt()) {
    const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
    HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetDefaultFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(skin->GetDisabledTextColor());
    CRect line = client;
    line.DeflateRect(4, 0);
    // DT_VCENTER works just for single-line text, so a multi-line edit has its prompt at the top.
    const UINT vertical = (GetStyle() & ES_MULTILINE) ? DT_TOP : DT_VCENTER | DT_SINGLELINE;
    dc->DrawText(m_strPrompt, &line, DT_LEFT | vertical | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc->m_hDC, oldFont);
  }
  // The frame comes last so that the prompt cannot cover it.
  CSkinEdit::DrawOverlay(dc, client);
}
