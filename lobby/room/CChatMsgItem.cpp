/*
 * Holds one message and reads or writes it as a fixed sequence of fields. Construction, reset and
 * SetChatMsg each stamp the current local time, while loading overwrites it with the stored one,
 * so a message from a file keeps its original time.
 */
#include "lobby/room/CChatMsgItem.h"

#include "platform/mfc/CArchive.h"

CChatMsgItem::CChatMsgItem() { GetLocalTime(&m_Time); }

void* CChatMsgItem::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version)) return nullptr;
  if (guid == IID_IChatMsgItem) return static_cast<IChatMsgItem*>(this);
  if (guid == IID_IUnknownEx) return static_cast<IUnknownEx*>(static_cast<IChatMsgItem*>(this));
  return nullptr;
}

void CChatMsgItem::ResetChatMsg() {
  m_strSendUser.Empty();
  m_strChatText.Empty();
  m_crColor = 0;
  m_cbMine = 0;
  GetLocalTime(&m_Time);
}

void CChatMsgItem::SetChatMsg(LPCTSTR sendUser, LPCTSTR chatText, COLORREF color, bool mine) {
  GetLocalTime(&m_Time);
  // A null sender or text is stored as an empty string.
  m_strSendUser = sendUser ? sendUser : u"";
  m_strChatText = chatText ? chatText : u"";
  m_crColor = color;
  m_cbMine = mine ? 1 : 0;
}

void CChatMsgItem::Serialize(CArchive& archive) {
  // One table serves both directions, so its order is the file format. The day of the week comes
  // last here, although SYSTEMTIME has it after the month.
  WORD* const fields[8] = {&m_Time.wYear,   &m_Time.wMonth,  &m_Time.wDay,          &m_Time.wHour,
                           &m_Time.wMinute, &m_Time.wSecond, &m_Time.wMilliseconds, &m_Time.wDayOfWeek};
  if (archive.IsStoring()) {
    archive << m_strSendUser << m_strChatText << DWORD(m_crColor) << m_cbMine;
    for (WORD* field : fields) archive << *field;
    return;
  }
  DWORD color = 0;
  archive >> m_strSendUser >> m_strChatText >> color >> m_cbMine;
  m_crColor = color;
  for (WORD* field : fields) archive >> *field;
}
