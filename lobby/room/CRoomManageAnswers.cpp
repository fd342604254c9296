// The administration's answers of main 6.

#include "lobby/room/CRoomManageAnswers.h"

#include "lobby/room/CDlgServerManager.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomRecordRead.h"
#include "protocol/RoomManageRecords.h"

// DoModal runs its own message loop, so the server's reply can arrive while the dialog is open.
// The pointer is set for just that time and cleared before the local dialog is destroyed.
void CRoomManageAnswers::RunRoomOptions(IRoomPanelHost* host, CWnd* parent) {
  CDlgServerManager dialog(host, parent);
  m_pOptionsDialog = &dialog;
  dialog.DoModal();
  m_pOptionsDialog = nullptr;
}

bool CRoomManageAnswers::OnSubOptionsReply(const BYTE* data) {
  // A reply that comes after the dialog was closed is dropped as handled.
  if (m_pOptionsDialog == nullptr)
    return true;
  const tagRoomOptionsReply reply = ReadRoomRecord<tagRoomOptionsReply>(data);
  m_pOptionsDialog->SetServerType(m_Room.GetServerType());
  m_pOptionsDialog->SetRoomOptions(&reply.Options, reply.dwEditableRule);
  return true;
}

bool CRoomManageAnswers::OnSubLeftoverBetsSettled() {
  m_Room.Window().ShowRoomMessage(u"遗留竞猜记录处理成功", MB_ICONINFORMATION, 0);
  return true;
}

bool CRoomManageAnswers::OnSubBetsLoaded() {
  m_Room.Window().ShowRoomMessage(u"加载竞猜记录成功", MB_ICONINFORMATION, 0);
  return true;
}
