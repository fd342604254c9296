// The room's administration (main 6). Every command is checked against
// the sender's master order and master rights as the room holds them for
// his link, never against anything the record claims; a sender without
// them is told so and nothing changes.
#include <cstring>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// Carries out the commands of the room's administrators. OnManage picks a handler by sub command,
// and the handlers in this file check form and rights themselves before they act, so a new one has
// to do the same. A false return marks a malformed record; a missing right is answered with a
// notice and returns true. Settings and user rights are saved through m_Standing before the room's
// own copy changes, so a failed save leaves the room as it was.
constexpr BYTE US_PLAYING = 4;
// Master orders the commands need.
constexpr BYTE ORDER_ANY = 1;
// Orders are compared with <, so a higher order also passes for the commands of the lower ones.
// Most commands want a bit in masterRight as well.
constexpr BYTE ORDER_USERS = 3;
constexpr BYTE ORDER_ROOM = 4;
// The user-right bits that (6,10) rights 1 to 5 stand for.
constexpr DWORD RIGHT_BITS[] = {0, 0x08, 0x10, 0x04, 0x01, 0x02};
// Rule bits an administrator may change: those the options dialog has a
// box for (0 to 9, 12 to 14, 18 to 23), but the anonymous rule and the
// table locks, which make the room's kind.
constexpr DWORD EDITABLE_RULE = 0x00FC73FF & ~(RoomKinds::RULE_ANONYMOUS | RoomKinds::RULE_NO_TABLE_LOCK);
constexpr const char16_t* NO_RIGHT = u"抱歉，您没有这项管理权限！";

// Stops at the first NUL or at the end of the array, so a name that fills the field without a NUL
// is not read past its end.
template <class T>
std::u16string NameText(const T (&text)[ROOM_NAME_CHARS]) {
  std::u16string out;
  for (T c : text) {
    if (c == 0) break;
    out.push_back(char16_t(c));
  }
  return out;
}

}  // namespace

bool CGameRoom::OnManage(tagMember& member, WORD sub, const std::vector<BYTE>& data) {
  switch (sub) {
    case SUB_GR_SYSTEM_MESSAGE_SEND: return OnIssueMessage(member, data);
    case SUB_GR_KICK_USER: return OnKick(member, data);
    case SUB_GR_OPTIONS_REQUEST:
    case SUB_GR_OPTIONS_SET: return OnRoomOptions(member, sub, data);
    case SUB_GR_SET_USER_RIGHT: return OnSetUserRight(member, data);
    case SUB_GR_KICK_ALL_USERS: return OnKickAll(member, data);
    case SUB_GR_CANCEL_TABLE_GAME:
    case SUB_GR_CANCEL_ALL_GAMES: return OnDismissGames(member, sub, data);
    case SUB_GR_SETTLE_LEFTOVER_BETS: return OnSettleLeftoverBets(member, data);
    case SUB_GR_LOAD_BET_RECORD: return OnLoadLeftoverBets(member, data);
    case SUB_GR_PUBLISH_GAME: return OnPublishGame(member, data);
    case SUB_GR_GAME_DESCRIPTION:
    case SUB_GR_STOP_BETTING:
    case SUB_GR_GAME_RESULT: return OnOperatePublished(member, sub, data);
    // An unknown sub command is ignored and does not count as a malformed record.
    default: return true;
  }
}

// Unlike the chat records, this one carries no NUL and its length does not count one: two
// characters give length 2 and four bytes. The receiver must be connected.
void CGameRoom::SendSystemMessage(const tagMember& to, WORD flags, const std::u16string& text) {
  tagSystemMessageHead head{};
  head.wMessageFlags = flags;
  head.wMessageLength = WORD(text.size());
  std::vector<BYTE> record(sizeof head);
  std::memcpy(record.data(), &head, sizeof head);
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
  to.session->SendUnit(MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE, record.data(), record.size());
}

// The message goes out before Cut, which ends the link. The user stays in m_Members for now, which
// lets OnKickAll call this while it walks that map.
void CGameRoom::SendOff(tagMember& user, const std::u16string& text) {
  SendSystemMessage(user, SMT_BOX | SMT_CLOSE_ROOM, text);
  // His own thread ends the link and takes him out of the room.
  user.session->Cut();
}

bool CGameRoom::OnIssueMessage(tagMember& member, const std::vector<BYTE>& data) {
  tagIssueMessageHead head{};
  if (data.size() < sizeof head) return false;
  std::memcpy(&head, data.data(), sizeof head);
  // The length counts the NUL, so up to SYSTEM_MESSAGE_CHARS characters fit, and the record must
  // end exactly with the text.
  if (head.wLength == 0 || head.wLength > SYSTEM_MESSAGE_CHARS + 1 || data.size() != sizeof head + 2u * head.wLength)
    return false;
  if (member.standing.masterOrder < ORDER_ANY || (member.standing.masterRight & MASTER_RIGHT_ISSUE_MESSAGE) == 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < head.wLength; ++i) {
    const char16_t c = char16_t(data[sizeof head + 2 * i] | (data[sizeof head + 2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  if (text.empty() || (head.cbRoom == 0 && head.cbGameWindows == 0)) return true;
  // Every room's users, or this room's, see it as a system line of the
  // hall chat.
  if (head.cbAllRooms != 0 && m_pBoard != nullptr) {
    // Posting is enough for this room too, as its users get the text through ShowBoard; sending it
    // here as well would show it twice. Without a board the message falls through to this room's
    // users alone.
    m_pBoard->Post(text);
    return true;
  }
  for (const auto& [id, user] : m_Members)
    if (user->session != nullptr) SendSystemMessage(*user, SMT_CHAT, text);
  return true;
}

// Shows the room's users what other rooms or this one have posted, taking from the board what lies
// past m_nBoardSeen. Users who are offline at that moment miss it.
void CGameRoom::ShowBoard() {
  if (m_pBoard == nullptr) return;
  for (const std::u16string& text : m_pBoard->TakeSince(m_nBoardSeen))
    for (const auto& [id, user] : m_Members)
      if (user->session != nullptr) SendSystemMessage(*user, SMT_CHAT, text);
}

bool CGameRoom::OnKick(tagMember& member, const std::vector<BYTE>& data) {
  tagKickUser request{};
  if (!ReadExact(data, request)) return false;
  if (member.standing.masterOrder < ORDER_USERS || (member.standing.masterRight & MASTER_RIGHT_KICK) == 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  const auto found = m_Members.find(request.dwUserID);
  if (found == m_Members.end() || found->second->session == nullptr || found->second.get() == &member) return true;
  tagMember& target = *found->second;
  // Any master order shields its holder, whatever the sender's: order 4 cannot remove order 1.
  if (target.standing.masterOrder != 0) {
    Refuse(member, NO_RIGHT);
  } else if (target.status >= US_PLAYING) {
    Refuse(member, u"该玩家已开始游戏，不能踢！");
  } else {
    SendOff(target, u"抱歉，您被管理员请出房间，若有任何疑问，请联系管理员！");
  }
  return true;
}

bool CGameRoom::OnKickAll(tagMember& member, const std::vector<BYTE>& data) {
  // The body is the bare text without a head: two bytes at least, an even number, and room for one
  // NUL. An empty text is allowed and still sends the users off.
  if (data.size() < 2 || data.size() % 2 != 0 || data.size() > 2u * (KICK_MESSAGE_CHARS + 1)) return false;
  if (member.standing.masterOrder < ORDER_ROOM || (member.standing.masterRight & MASTER_RIGHT_KICK) == 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = char16_t(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  // Players in a game and administrators stay.
  for (const auto& [id, user] : m_Members)
    if (user.get() != &member && user->session != nullptr && user->standing.masterOrder == 0 &&
        user->status < US_PLAYING)
      SendOff(*user, text);
  return true;
}

bool CGameRoom::OnSetUserRight(tagMember& member, const std::vector<BYTE>& data) {
  tagSetUserRight request{};
  if (!ReadExact(data, request)) return false;
  // Entry 0 of RIGHT_BITS is only a filler that lets the request's number serve as the index, so 1
  // to 5 are valid and anything else is ignored.
  if (request.cbRight == 0 || request.cbRight >= std::size(RIGHT_BITS)) return true;
  if (member.standing.masterOrder < ORDER_USERS || (member.standing.masterRight & MASTER_RIGHT_USER_RIGHT) == 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  const auto found = m_Members.find(request.dwUserID);
  if (found == m_Members.end()) return true;
  tagMember& target = *found->second;
  if (target.standing.masterOrder != 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  const DWORD bit = RIGHT_BITS[request.cbRight];
  // The bits are prohibitions, so forbidding sets one and allowing clears it. Right 1 is bit 0x08:
  // forbidding it turns 0x05 into 0x0D, and allowing it again gives 0x05.
  const DWORD right = request.cbForbid != 0 ? target.standing.userRight | bit : target.standing.userRight & ~bit;
  if (!m_Standing.SetUserRight(target.account.userId, right)) return true;
  target.standing.userRight = right;
  // The user gets the whole new mask, not just the changed bit. An offline member's right changes
  // all the same, without a message.
  if (target.session != nullptr) target.session->SendUnit(MDM_GR_CONFIG, SUB_GR_USER_RIGHT, &right, sizeof right);
  return true;
}

bool CGameRoom::OnRoomOptions(tagMember& member, WORD sub, const std::vector<BYTE>& data) {
  tagRoomOptions request{};
  // Asking for the options takes an empty body and setting them takes a full record.
  if (sub == SUB_GR_OPTIONS_REQUEST ? !data.empty() : !ReadExact(data, request)) return false;
  if (member.standing.masterOrder < ORDER_ROOM || (member.standing.masterRight & MASTER_RIGHT_ROOM_OPTIONS) == 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  if (sub == SUB_GR_OPTIONS_SET) {
    // The new settings are put together apart from m_Settings, so a refused or unsaved request
    // leaves the running ones whole.
    tagRoomSettings settings;
    settings.name = NameText(request.szServerName);
    // Bits outside EDITABLE_RULE keep their present value whatever is sent: a request with 0x400
    // neither sets nor clears that bit.
    settings.serverRule = (m_Settings.serverRule & ~EDITABLE_RULE) | (request.dwServerRule & EDITABLE_RULE);
    settings.minSitScore = request.lMinSitScore;
    settings.minEnterScore = request.lMinEnterScore;
    settings.maxEnterScore = request.lMaxEnterScore;
    settings.attachType = request.wAttachType;
    settings.attachNode = request.wAttachNode;
    settings.sortId = request.wSortID;
    // A highest score of 0 means no upper limit. With a lowest of 500, a highest of 0 or 500
    // passes and 400 is refused.
    if (settings.name.empty() || (settings.maxEnterScore != 0 && settings.maxEnterScore < settings.minEnterScore)) {
      Refuse(member, u"房间设置不正确，没有保存。");
      return true;
    }
    if (!m_Standing.SaveSettings(m_Kind.serverId, settings)) return true;
    m_Settings = settings;
  }
  // Both sub commands end here, so an administrator who has saved gets back the settings now in
  // force, along with the mask of the bits he may change.
  tagRoomOptionsReply reply{};
  reply.dwEditableRule = EDITABLE_RULE;
  reply.Options.wAttachType = m_Settings.attachType;
  reply.Options.wAttachNode = m_Settings.attachNode;
  reply.Options.wSortID = m_Settings.sortId;
  reply.Options.lMinSitScore = m_Settings.minSitScore;
  reply.Options.lMinEnterScore = m_Settings.minEnterScore;
  reply.Options.lMaxEnterScore = m_Settings.maxEnterScore;
  reply.Options.dwServerRule = m_Settings.serverRule;
  SET_RECORD_TEXT(reply.Options, szServerName, m_Settings.name);
  member.session->SendUnit(MDM_GR_MANAGE, SUB_GR_OPTIONS_REPLY, &reply, sizeof reply);
  return true;
}

bool CGameRoom::OnDismissGames(tagMember& member, WORD sub, const std::vector<BYTE>& data) {
  WORD only = 0;
  // Dismissing one table takes its number as the whole body; dismissing all takes no body.
  if (sub == SUB_GR_CANCEL_TABLE_GAME ? !ReadExact(data, only) : !data.empty()) return false;
  if (member.standing.masterOrder < ORDER_ANY || (member.standing.masterRight & MASTER_RIGHT_DISMISS) == 0) {
    Refuse(member, NO_RIGHT);
    return true;
  }
  for (WORD t = 0; t < TABLE_COUNT; ++t) {
    // A table number out of range matches no table in this loop, so it needs no check of its own
    // and nothing is dismissed. Tables without a running game are left alone under both commands.
    if ((sub == SUB_GR_CANCEL_TABLE_GAME && t != only) || m_Tables[t]->gameState != TABLE_STATE_PLAYING) continue;
    // A dismissed game counts for nobody.
    m_Tables[t]->referee.Dismiss();
    FlushReferee(t);
  }
  return true;
}
