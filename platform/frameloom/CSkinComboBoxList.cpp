/*
 * Fills the field of the skinned combo box with the selected item's text, through the DrawField
 * hook that the base class calls while painting. Focus changes repaint the control, because the
 * highlight depends on the focus.
 */
#include "platform/frameloom/CSkinComboBoxList.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

BOOL CSkinComboBoxList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The two low style bits hold the combo kind, so they are cleared before the drop-down list kind
  // is set.
  return CSkinComboBox::Create((style & ~0x3u) | CBS_DROPDOWNLIST, rect, parent, id);
}

void CSkinComboBoxList::DrawField(CDC* dc, const CRect& field) {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  // The highlight goes away while the list is open.
  const bool focused = ::GetFocus() == m_hWnd && !GetDroppedState();
  if (focused) dc->FillSolidRect(&field, skin->GetSelectColor());
  const int current = GetCurSel();
  // With nothing selected the index is negative and the field stays blank.
  if (current < 0) return;
  CString text;
  GetLBText(current, text);
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(IsWindowEnabled() ? skin->GetTextColor() : skin->GetDisabledTextColor());
  CRect line = field;
  line.DeflateRect(3, 0);
  dc->DrawText(text, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SelectObject(dc->m_hDC, oldFont);
}

void CSkinComboBoxList::OnSetFocus(CWnd* oldWnd) {
  CSkinComboBox::OnSetFocus(oldWnd);
  Invalidate(FALSE);
}

void CSkinComboBoxList::OnKillFocus(CWnd* newWnd) {
  CSkinComboBox::OnKillFocus(newWnd);
  Invalidate(FALSE);
}
