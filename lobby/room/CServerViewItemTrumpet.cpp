// The room's trumpets: the editor, the trumpet request, and the trumpets
// the server broadcasts.

#include <cstring>

#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "platform/rosterly/CClientUserItem.h"
#include "protocol/FixedText.h"
#include "protocol/TrumpetRecords.h"

namespace {

// Copies up to `chars` characters into a fixed array bytewise; the rest is
// zero, so a text as long as the array has no NUL.
void FillTextField(WCHAR* field, int chars, const CString& text) {
  for (int i = 0; i < chars; ++i) {
    const WCHAR c = i < text.GetLength() ? text.GetString()[i] : WCHAR(0);
    std::memcpy(reinterpret_cast<BYTE*>(field) + i * sizeof(WCHAR), &c, sizeof c);
  }
}

}  // namespace

bool CServerViewItem::OnTrumpetCommand(UINT id) {
  if (id != IDC_CHAT_TRUMPET)
    return false;
  if (m_DlgTrumpetEdit.m_hWnd == nullptr && !m_DlgTrumpetEdit.Create(IDD_TRUMPET_EDIT, this))
    return true;
  m_DlgTrumpetEdit.SetServerViewItem(this);
  m_DlgTrumpetEdit.PrepareShow();
  return true;
}

bool CServerViewItem::SendTrumpet(WORD kind) {
  if (kind != PROPERTY_ID_SMALL_TRUMPET && kind != PROPERTY_ID_BIG_TRUMPET)
    return true;
  if (m_DlgStore.m_hWnd != nullptr && m_DlgStore.GetPropertyCount(kind) == 0) {
    ShowRoomMessage(u"您的喇叭不足，请先在道具商店购买！", MB_ICONINFORMATION, 30);
    return false;
  }
  tagTrumpetRequest request{};
  request.dwSendUserID = m_pIMySelfUserItem != nullptr ? m_pIMySelfUserItem->GetUserID() : 0;
  request.wPropertyID = kind;
  request.crTrumpetColor = m_DlgTrumpetEdit.GetTrumpetColor();
  FillTextField(request.szTrumpetMessage, TRUMPET_TEXT_LENGTH, m_DlgTrumpetEdit.GetTrumpetText());
  SendSeatData(MDM_GR_USER, SUB_GR_TRUMPET, &request, sizeof request);
  return true;
}

bool CServerViewItem::OnFrameTrumpetRequest(const BYTE* data, WORD size) {
  if (size != sizeof(tagFrameTrumpetRequest))
    return false;
  tagFrameTrumpetRequest request;
  std::memcpy(&request, data, sizeof request);
  SendTrumpet(request.wPropertyID);
  return true;
}

bool CServerViewItem::OnSubTrumpet(const BYTE* data, WORD size) {
  if (size != sizeof(tagTrumpetMessage))
    return false;
  tagTrumpetMessage message;
  std::memcpy(&message, data, sizeof message);
  CClientUserItem* sender = m_PlazaRosterlyHelper->SearchUserByUserID(message.dwSendUserID);
  if (sender == nullptr)
    return true;
  const CString text = FixedText(message.szTrumpetMessage, TRUMPET_TEXT_LENGTH);
  if (message.wPropertyID == PROPERTY_ID_SMALL_TRUMPET)
    m_ChatMessage.ShowSmallTrumpet(sender->GetNickName(), text, message.crTrumpetColor);
  if (message.wPropertyID == PROPERTY_ID_BIG_TRUMPET) {
    m_ChatMessage.ShowBigTrumpet(sender->GetNickName(), text, message.crTrumpetColor);
    SendFrameTrumpet(message, sender);
  }
  if (m_pIMySelfUserItem != nullptr && message.dwSendUserID == m_pIMySelfUserItem->GetUserID()) {
    if (CWnd* main = IRoomHost::GetOpenHostWindow()) {
      WORD propertyID = message.wPropertyID;
      WORD count = 1;
      main->SendMessage(WM_USE_PROPERTY, reinterpret_cast<WPARAM>(&propertyID), reinterpret_cast<LPARAM>(&count));
    }
  }
  return true;
}

void CServerViewItem::SendFrameTrumpet(const tagTrumpetMessage& message, IClientUserItem* sender) {
  tagFrameTrumpet trumpet{};
  trumpet.wPropertyID = message.wPropertyID;
  trumpet.dwSendUserID = message.dwSendUserID;
  trumpet.crTrumpetColor = message.crTrumpetColor;
  FillTextField(trumpet.szSendNickName, int(std::size(trumpet.szSendNickName)), CString(sender->GetNickName()));
  std::memcpy(trumpet.szTrumpetMessage, message.szTrumpetMessage, sizeof trumpet.szTrumpetMessage);
  BYTE record[4 + sizeof trumpet];
  const WORD main = MDM_GR_GAME;
  const WORD sub = SUB_GF_TRUMPET;
  std::memcpy(record, &main, 2);
  std::memcpy(record + 2, &sub, 2);
  std::memcpy(record + 4, &trumpet, sizeof trumpet);
  if (m_pProcessManager == nullptr)
    return;
  WORD tables[1 + MAX_LOOKON_TABLE];
  const int count = GetFrameTables(tables);
  for (int i = 0; i < count; ++i)
    m_pProcessManager->SendProcessData(tables[i], IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, record, sizeof record);
}
