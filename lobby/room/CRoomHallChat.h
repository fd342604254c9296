#pragma once
// The hall chat's received records: messages (3,221) and expressions
// (3,222), shown in the hall view, society messages also in the society
// view, each passed through the chat filter first.

#include "platform/mfc/CString.h"

class IClientUserItem;
class CRichEditMessage;
class CRoomChatSender;
class IRoomContext;

class CRoomHallChat {
public:
  // chat holds the filter the senders pass.
  CRoomHallChat(IRoomContext& room, const CRoomChatSender& chat, CRichEditMessage& hallView,
                CRichEditMessage& societyView)
      : m_Room(room), m_Chat(chat), m_HallView(hallView), m_SocietyView(societyView) {}

  bool OnSubUserChat(const BYTE* data, WORD size);
  bool OnSubUserExpression(const BYTE* data, WORD size);

  // The name of the title the user wears, empty for none.
  static CString WornTitleName(const IClientUserItem* user);

private:
  IRoomContext& m_Room;
  const CRoomChatSender& m_Chat;
  CRichEditMessage& m_HallView;
  CRichEditMessage& m_SocietyView;
};
