#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CDlgCollocate.h"
#include "lobby/shell/CPlatformFrame.h"

// The frame's settings dialog.

LRESULT CPlatformFrame::OnShowCollocate() {
  CDlgCollocate collocate(this);
  if (collocate.DoModal() != IDOK)
    return 1;
  for (int i = 0; i < m_ServerViewItemArray.m_nElementCount; ++i) {
    CServerViewItem* room = m_ServerViewItemArray.GetAt(i);
    if (room->GetServiceStatus() == ServiceStatus_ServiceIng)
      room->SendUserRule();
  }
  return 1;
}
