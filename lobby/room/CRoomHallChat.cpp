/*
 * Turns received hall chat and expression records into entries in the hall and society views. Both
 * handlers check the record's size, look the sender up in the room's roster and put it through the
 * chat filter before anything is shown. They return false only for a record of the wrong size; one
 * with an unknown sender or target is dropped and still counts as handled.
 */
#include "lobby/room/CRoomHallChat.h"

#include "lobby/room/CRoomChatSender.h"

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/cordwain/CExpressionManager.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/HallChatRecords.h"

namespace {

constexpr WORD kWorkPathLength = 260;

}  // namespace

CString CRoomHallChat::WornTitleName(const IClientUserItem* user) {
  tagTitleListItem title{};
  if (user->GetWornTitle() == 0 || !user->GetTitleDescribe(user->GetWornTitle(), title))
    return CString();
  return FixedText(title.szTitleName, 16);
}

bool CRoomHallChat::OnSubUserChat(const BYTE* data, WORD size) {
  if (size < sizeof(tagHallChatHead))
    return false;
  tagHallChatHead head;
  std::memcpy(&head, data, sizeof head);
  // The length counts two-byte characters, so a wChatLength of 5 needs exactly the head plus 10
  // bytes. This keeps the later text read inside the received data.
  if (size != sizeof head + 2 * std::size_t(head.wChatLength))
    return false;
  IClientUserItem* sender = m_Room.SearchRosterUser(head.dwSendUserID);
  if (sender == nullptr || !m_Chat.PassesChatFilter(sender))
    return true;
  const CString text = ReadRoomText(data + sizeof head, head.wChatLength);
  const CString title = WornTitleName(sender);
  // Points into title, which must therefore live until the views have been called. A sender
  // without a title gives null rather than an empty string.
  const LPCTSTR shownTitle = title.IsEmpty() ? nullptr : title.GetString();
  if (head.dwTargetUserID != 0) {
    IClientUserItem* target = m_Room.SearchRosterUser(head.dwTargetUserID);
    if (target == nullptr)
      return true;
    // A society message goes to both views, a hall message to the hall view alone, and other
    // channels to neither.
    if (head.cbChannel == CHAT_CHANNEL_SOCIETY)
      m_SocietyView.ShowChatTo(head.cbChannel, sender->GetNickName(), target->GetNickName(), text,
                               head.crChatColor, shownTitle);
    if (head.cbChannel == CHAT_CHANNEL_HALL || head.cbChannel == CHAT_CHANNEL_SOCIETY)
      m_HallView.ShowChatTo(head.cbChannel, sender->GetNickName(), target->GetNickName(), text,
                            head.crChatColor, shownTitle);
    return true;
  }
  if (head.cbChannel == CHAT_CHANNEL_SOCIETY)
    m_SocietyView.ShowChat(head.cbChannel, sender->GetNickName(), text, head.crChatColor, shownTitle);
  if (head.cbChannel == CHAT_CHANNEL_HALL || head.cbChannel == CHAT_CHANNEL_SOCIETY)
    m_HallView.ShowChat(head.cbChannel, sender->GetNickName(), text, head.crChatColor, shownTitle);
  return true;
}

bool CRoomHallChat::OnSubUserExpression(const BYTE* data, WORD size) {
  if (size != sizeof(tagHallExpression))
    return false;
  tagHallExpression record;
  std::memcpy(&record, data, sizeof record);
  IClientUserItem* sender = m_Room.SearchRosterUser(record.dwSendUserID);
  if (sender == nullptr || !m_Chat.PassesChatFilter(sender))
    return true;
  const CExpressionManager* catalogue = CExpressionManager::m_pExpressionManager;
  const CExpression* expression = catalogue != nullptr ? catalogue->GetExpressionItem(record.wItemIndex) : nullptr;
  WCHAR path[kWorkPathLength] = {};
  // Without a catalogue, a matching item or a path there is nothing to draw, so the record is
  // dropped as handled.
  if (expression == nullptr || !expression->GetExpressionPath(path, kWorkPathLength))
    return true;
  if (record.dwTargetUserID == 0) {
    m_HallView.ShowExpression(sender->GetNickName(), path);
    return true;
  }
  IClientUserItem* target = m_Room.SearchRosterUser(record.dwTargetUserID);
  if (target != nullptr)
    m_HallView.ShowExpressionTo(sender->GetNickName(), target->GetNickName(), path);
  return true;
}
