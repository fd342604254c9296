// The room's trumpet editor, opened from the chat area's trumpet button.

#include "lobby/room/CServerViewItem.h"

bool CServerViewItem::OnTrumpetCommand(UINT id) {
  if (id != IDC_CHAT_TRUMPET)
    return false;
  if (m_DlgTrumpetEdit.m_hWnd == nullptr && !m_DlgTrumpetEdit.Create(IDD_TRUMPET_EDIT, this))
    return true;
  m_DlgTrumpetEdit.SetServerViewItem(this);
  m_DlgTrumpetEdit.PrepareShow();
  return true;
}
