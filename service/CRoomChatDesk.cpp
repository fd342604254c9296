/*
 * Checks what members say in the room and passes it on. Both methods return false only for a
 * malformed record; a message that is refused with a text or silently dropped still returns true.
 * Hall chat is built once as a unit and queued for a chosen list of sessions, while a trumpet is
 * first paid from the account book and then sent to everybody.
 */
#include "service/CRoomChatDesk.h"

#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "protocol/TrumpetRecords.h"
#include "service/ChatText.h"
#include "service/RecordFields.h"

namespace {

// The store's trumpets.
constexpr WORD SMALL_TRUMPET = 18;
constexpr WORD BIG_TRUMPET = 19;
// Characters of a hall message, without its NUL.
constexpr std::size_t HALL_CHAT_MOST = 62;

}  // namespace

bool CRoomChatDesk::OnHallChat(tagRoomMember& member, const std::vector<BYTE>& data) {
  // The text varies in length, so only the part before it is required and copied. The size test
  // must come before that copy.
  constexpr std::size_t HEAD = offsetof(tagHallChatRequest, szChatMessage);
  if (data.size() < HEAD) return false;
  tagHallChatRequest request{};
  std::memcpy(&request, data.data(), HEAD);
  std::u16string text;
  if (!ReadChatText(data, HEAD, HALL_CHAT_LENGTH, WordAt(data, offsetof(tagHallChatRequest, wChatLength)), text)) return false;
  const BYTE channel = request.cbChannel;
  const DWORD target = request.dwTargetUserID;
  // This bit works as a ban: when it is set, the member may not speak in the hall.
  if ((member.standing.userRight & USER_RIGHT_HALL_CHAT) != 0) {
    m_Out.Refuse(member, u"抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
    return true;
  }
  if (GameLevel(member.account) == 0) {
    m_Out.Refuse(member, u"抱歉，等级达到1级的玩家才可在大厅发言！");
    return true;
  }
  const DWORD society = member.account.societyId;
  // These are dropped without a reply. A society message from a member with society 0 has to stop
  // here, or it would match everybody else without a society in the filter below. A target must be
  // in the room, but does not narrow who receives the message.
  if (text.empty() || text.size() > HALL_CHAT_MOST || (channel != CHAT_CHANNEL_HALL && channel != CHAT_CHANNEL_SOCIETY) ||
      (channel == CHAT_CHANNEL_SOCIETY && society == 0) || (target != 0 && m_Room.Find(target) == nullptr))
    return true;
  // The length counts the closing NUL, so a text of three characters is sent as 4.
  const tagHallChatHead head{channel, WORD(text.size() + 1), request.crChatColor, member.account.userId, target};
  const std::vector<BYTE> record = WithText(head, text);
  const std::vector<BYTE> unit = CRoomServerOutput::Unit(MDM_GR_USER, SUB_GR_USER_CHAT, record.data(), record.size());
  std::vector<CPeerSession*> to;
  for (const auto& [id, other] : m_Room.Members())
    if (other->session != nullptr && (channel == CHAT_CHANNEL_HALL || other->account.societyId == society))
      to.push_back(other->session);
  m_Out.Queue(to, unit);
  return true;
}

bool CRoomChatDesk::OnTrumpet(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagTrumpetRequest request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string text = RECORD_TEXT(request, szTrumpetMessage);
  // A trumpet is blown only by its sender, and costs him one of its kind.
  if (request.dwSendUserID != member.account.userId || text.empty() ||
      (request.wPropertyID != SMALL_TRUMPET && request.wPropertyID != BIG_TRUMPET))
    return true;
  // Payment is the last check, so a message dropped above costs nothing.
  if (!m_Accounts.TakeProperty(member.account.userId, request.wPropertyID)) {
    m_Out.Refuse(member, u"您的喇叭不足，请先在道具商店购买！");
    return true;
  }
  tagTrumpetMessage message{request.wPropertyID, member.account.userId, request.crTrumpetColor, {}};
  SET_RECORD_TEXT(message, szTrumpetMessage, text);
  m_Out.SendToAll(MDM_GR_USER, SUB_GR_TRUMPET, &message, sizeof message, CRoomFanOut::Pace::AtOnce);
  return true;
}
