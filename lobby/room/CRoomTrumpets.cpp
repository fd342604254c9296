/*
 * Sends the text of the trumpet editor to the server and shows the trumpets that the server
 * broadcasts. The chat button opens the editor, and SendTrumpet builds a request from the editor's
 * current text and colour. Nothing is displayed at that point. Display and the use of stock wait
 * until the broadcast arrives in OnSubTrumpet, which finds the sender in the roster and passes big
 * trumpets on to the game windows.
 */
#include "lobby/room/CRoomTrumpets.h"

#include <cstring>
#include <iterator>

#include "lobby/base/FixedText.h"
#include "lobby/room/CDlgTrumpetEdit.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/CRoomFrameRelay.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/services/CDlgStore.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/GameServerRecords.h"
#include "protocol/TrumpetRecords.h"

namespace {

// Copies up to `chars` characters into a fixed array bytewise; the rest is
// zero, so a text as long as the array has no NUL.
void FillTextField(WCHAR* field, int chars, const CString& text) {
  for (int i = 0; i < chars; ++i) {
    const WCHAR c = i < text.GetLength() ? text.GetString()[i] : WCHAR(0);
    // Copying through bytes works even where the record's field is not aligned for WCHAR.
    std::memcpy(reinterpret_cast<BYTE*>(field) + i * sizeof(WCHAR), &c, sizeof c);
  }
}

// The game windows' form of a broadcast trumpet, with the sender's name.
tagFrameTrumpet FrameTrumpetOf(const tagTrumpetMessage& message, const IClientUserItem& sender) {
  tagFrameTrumpet trumpet{};
  trumpet.wPropertyID = message.wPropertyID;
  trumpet.dwSendUserID = message.dwSendUserID;
  trumpet.crTrumpetColor = message.crTrumpetColor;
  FillTextField(trumpet.szSendNickName, int(std::size(trumpet.szSendNickName)), CString(sender.GetNickName()));
  // Takes as many bytes as the target holds, so the broadcast's text field must be no shorter than
  // the game windows' one.
  std::memcpy(trumpet.szTrumpetMessage, message.szTrumpetMessage, sizeof trumpet.szTrumpetMessage);
  return trumpet;
}

}  // namespace

bool CRoomTrumpets::SendTrumpet(WORD kind) {
  // An unknown kind is ignored and reported as success. False is kept for a trumpet refused for
  // lack of stock.
  if (kind != PROPERTY_ID_SMALL_TRUMPET && kind != PROPERTY_ID_BIG_TRUMPET)
    return true;
  if (m_Store.m_hWnd != nullptr && m_Store.GetPropertyCount(kind) == 0) {
    m_Room.Window().ShowRoomMessage(u"您的喇叭不足，请先在道具商店购买！", MB_ICONINFORMATION, 30);
    return false;
  }
  tagTrumpetRequest request{};
  const IClientUserItem* me = m_Room.GetMeUserItem();
  // Without an own user item the request still goes out, with sender ID 0.
  request.dwSendUserID = me != nullptr ? me->GetUserID() : 0;
  request.wPropertyID = kind;
  request.crTrumpetColor = m_Editor.GetTrumpetColor();
  FillTextField(request.szTrumpetMessage, TRUMPET_TEXT_LENGTH, m_Editor.GetTrumpetText());
  m_Room.SendSocketData(MDM_GR_USER, SUB_GR_TRUMPET, &request, sizeof request);
  return true;
}

bool CRoomTrumpets::OnFrameTrumpetRequest(const BYTE* data, WORD size) {
  if (size != sizeof(tagFrameTrumpetRequest))
    return false;
  tagFrameTrumpetRequest request;
  std::memcpy(&request, data, sizeof request);
  // The request supplies only the kind, while text and colour come from the editor. The result is
  // dropped, so a refusal for lack of stock still counts as a handled packet.
  SendTrumpet(request.wPropertyID);
  return true;
}

bool CRoomTrumpets::OnSubTrumpet(const BYTE* data, WORD size) {
  if (size != sizeof(tagTrumpetMessage))
    return false;
  tagTrumpetMessage message;
  std::memcpy(&message, data, sizeof message);
  IClientUserItem* sender = m_Room.SearchRosterUser(message.dwSendUserID);
  // A sender missing from the roster has no name to show. The trumpet is dropped, but the packet
  // counts as handled.
  if (sender == nullptr)
    return true;
  // The length is passed along because a text that fills the field has no NUL to stop at.
  const CString text = FixedText(message.szTrumpetMessage, TRUMPET_TEXT_LENGTH);
  if (message.wPropertyID == PROPERTY_ID_SMALL_TRUMPET)
    m_HallView.ShowSmallTrumpet(sender->GetNickName(), text, message.crTrumpetColor);
  if (message.wPropertyID == PROPERTY_ID_BIG_TRUMPET) {
    m_HallView.ShowBigTrumpet(sender->GetNickName(), text, message.crTrumpetColor);
    const tagFrameTrumpet trumpet = FrameTrumpetOf(message, *sender);
    m_Frames.OnRoomGameData(MDM_GR_GAME, SUB_GF_TRUMPET, &trumpet, sizeof trumpet);
  }
  const IClientUserItem* me = m_Room.GetMeUserItem();
  // The own stock is reduced when the broadcast comes back, not when the request is sent, so a
  // request the server never broadcasts costs nothing here.
  if (me != nullptr && message.dwSendUserID == me->GetUserID()) {
    if (CWnd* main = IRoomHost::GetOpenHostWindow()) {
      WORD propertyID = message.wPropertyID;
      WORD count = 1;
      // Passes the addresses of two locals. That works because SendMessage returns only after the
      // handler has run; with a posted message they would be gone by then.
      main->SendMessage(WM_USE_PROPERTY, reinterpret_cast<WPARAM>(&propertyID), reinterpret_cast<LPARAM>(&count));
    }
  }
  return true;
}

bool CRoomTrumpets::OnTrumpetCommand(UINT id) {
  if (id != IDC_CHAT_TRUMPET)
    return false;
  // The editor window is created on the first press and reused afterwards. If creation fails the
  // command still counts as handled, since the id was this button's.
  if (m_Editor.m_hWnd == nullptr && !m_Editor.Create(IDD_TRUMPET_EDIT, &m_Window))
    return true;
  m_Editor.SetRoom(&m_Window, this);
  m_Editor.PrepareShow();
  return true;
}
