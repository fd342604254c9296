/*
 * Carries out the administrators' commands on a room: messages, kicks, user rights, room options
 * and dismissed games. A handler returns false only for a record of the wrong shape; a refused or
 * pointless command returns true. Changed rights and settings are saved through m_Standing first
 * and reach the room's state only if that succeeds. Messages for all rooms go to a shared board,
 * and ShowBoard brings them to this room's users from the position in m_nBoardSeen onwards.
 */
#include "service/CRoomManageDesk.h"

#include <cstring>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/RecordFields.h"

namespace {

// Master orders the commands need.
constexpr BYTE ORDER_ANY = 1;
// Order 1 is enough for messages and dismissing games, 3 is needed to act on single users and 4 on
// the whole room. Each command asks for its own right bit as well.
constexpr BYTE ORDER_USERS = 3;
constexpr BYTE ORDER_ROOM = 4;
// The user-right bits that (6,10) rights 1 to 5 stand for.
constexpr DWORD RIGHT_BITS[] = {0, 0x08, 0x10, 0x04, 0x01, 0x02};
// Rule bits an administrator may change: those the options dialog has a
// box for (0 to 9, 12 to 14, 18 to 23), but the anonymous rule and the
// table locks, which make the room's kind.
constexpr DWORD EDITABLE_RULE = 0x00FC73FF & ~(RoomKinds::RULE_ANONYMOUS | RoomKinds::RULE_NO_TABLE_LOCK);
constexpr const char16_t* NO_RIGHT = u"抱歉，您没有这项管理权限！";

// The field need not end in a zero: a name that fills it stops at the array's bound.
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

// The user must have a session. The text goes out before the cut, as there is no link for it
// afterwards. He stays in the member list here, so OnKickAll can go on walking that list.
void CRoomManageDesk::SendOff(tagRoomMember& user, const std::u16string& text) {
  m_Out.SendSystemMessage(user, SMT_BOX | SMT_CLOSE_ROOM, text);
  // His own thread ends the link and takes him out of the room.
  user.session->Cut();
}

bool CRoomManageDesk::OnIssueMessage(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagIssueMessageHead head{};
  if (data.size() < sizeof head) return false;
  std::memcpy(&head, data.data(), sizeof head);
  // The length counts 16-bit units including the closing zero: "Hi" comes as 3, with 6 bytes after
  // the head. The exact size match keeps the loop below inside the data.
  if (head.wLength == 0 || head.wLength > SYSTEM_MESSAGE_CHARS + 1 || data.size() != sizeof head + 2u * head.wLength)
    return false;
  if (member.standing.masterOrder < ORDER_ANY || (member.standing.masterRight & MASTER_RIGHT_ISSUE_MESSAGE) == 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  std::u16string text;
  // The last unit is not read as text, and an earlier zero ends it sooner. The bytes are joined
  // low byte first, whatever the host's byte order.
  for (std::size_t i = 0; i + 1 < head.wLength; ++i) {
    const char16_t c = char16_t(data[sizeof head + 2 * i] | (data[sizeof head + 2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  // Either flag alone is enough, and both lead to the same chat line; with neither there is nobody
  // to show it to.
  if (text.empty() || (head.cbRoom == 0 && head.cbGameWindows == 0)) return true;
  // Every room's users, or this room's, see it as a system line of the
  // hall chat.
  if (head.cbAllRooms != 0 && m_pBoard != nullptr) {
    // This room gets the text from ShowBoard like the others, so sending it here as well would
    // show it twice.
    m_pBoard->Post(text);
    return true;
  }
  for (const auto& [id, user] : m_Room.Members())
    if (user->session != nullptr) m_Out.SendSystemMessage(*user, SMT_CHAT, text);
  return true;
}

void CRoomManageDesk::SetSystemBoard(CSystemBoard* board) {
  m_pBoard = board;
  // Starts at the board's present count, so older messages are not shown: with 5 on the board, the
  // sixth is the first this room sees.
  m_nBoardSeen = board != nullptr ? board->Count() : 0;
}

void CRoomManageDesk::ShowBoard() {
  if (m_pBoard == nullptr) return;
  for (const std::u16string& text : m_pBoard->TakeSince(m_nBoardSeen))
    for (const auto& [id, user] : m_Room.Members())
      if (user->session != nullptr) m_Out.SendSystemMessage(*user, SMT_CHAT, text);
}

bool CRoomManageDesk::OnKick(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagKickUser request{};
  if (!ReadExact(data, request)) return false;
  if (member.standing.masterOrder < ORDER_USERS || (member.standing.masterRight & MASTER_RIGHT_KICK) == 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  tagRoomMember* found = m_Room.FindLinked(request.dwUserID);
  // A user who has left, or the sender himself, is no error; nothing happens.
  if (found == nullptr || found == &member) return true;
  tagRoomMember& target = *found;
  // Administrators cannot be kicked, whatever the sender's order. The status test below relies on
  // the values from STATUS_PLAYING up meaning a player in a game.
  if (target.standing.masterOrder != 0) {
    m_Out.Refuse(member, NO_RIGHT);
  } else if (target.status >= tagRoomMember::STATUS_PLAYING) {
    m_Out.Refuse(member, u"该玩家已开始游戏，不能踢！");
  } else {
    SendOff(target, u"抱歉，您被管理员请出房间，若有任何疑问，请联系管理员！");
  }
  return true;
}

bool CRoomManageDesk::OnKickAll(tagRoomMember& member, const std::vector<BYTE>& data) {
  // The record is the bare text without a length field, so it must be whole 16-bit units: 3
  // characters and a zero make 8 bytes. The closing zero may be missing; the loop then ends with
  // the data.
  if (data.size() < 2 || data.size() % 2 != 0 || data.size() > 2u * (KICK_MESSAGE_CHARS + 1)) return false;
  if (member.standing.masterOrder < ORDER_ROOM || (member.standing.masterRight & MASTER_RIGHT_KICK) == 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = char16_t(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  // Players in a game and administrators stay.
  for (const auto& [id, user] : m_Room.Members())
    if (user.get() != &member && user->session != nullptr && user->standing.masterOrder == 0 &&
        user->status < tagRoomMember::STATUS_PLAYING)
      SendOff(*user, text);
  return true;
}

bool CRoomManageDesk::OnSetUserRight(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagSetUserRight request{};
  if (!ReadExact(data, request)) return false;
  // Keeps the index inside RIGHT_BITS, whose last entry is 5. Other values are ignored without an
  // answer, even before the sender's right is looked at.
  if (request.cbRight == 0 || request.cbRight >= std::size(RIGHT_BITS)) return true;
  if (member.standing.masterOrder < ORDER_USERS || (member.standing.masterRight & MASTER_RIGHT_USER_RIGHT) == 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  // Find also gives members whose link dropped, so their rights can be changed too; hence the
  // session test before the new right is sent.
  tagRoomMember* found = m_Room.Find(request.dwUserID);
  if (found == nullptr) return true;
  tagRoomMember& target = *found;
  if (target.standing.masterOrder != 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  const DWORD bit = RIGHT_BITS[request.cbRight];
  // A set bit takes the right away. With 0x08 held and right 2, whose bit is 0x10, forbidding
  // gives 0x18 and allowing again gives 0x08.
  const DWORD right = request.cbForbid != 0 ? target.standing.userRight | bit : target.standing.userRight & ~bit;
  // If saving fails, the member and his client keep the old right.
  if (!m_Standing.SetUserRight(target.account.userId, right)) return true;
  target.standing.userRight = right;
  if (target.session != nullptr) target.session->SendUnit(MDM_GR_CONFIG, SUB_GR_USER_RIGHT, &right, sizeof right);
  return true;
}

bool CRoomManageDesk::OnRoomOptions(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
  tagRoomOptions request{};
  // A request for the options must be empty, while a set must carry exactly one options record.
  if (sub == SUB_GR_OPTIONS_REQUEST ? !data.empty() : !ReadExact(data, request)) return false;
  if (member.standing.masterOrder < ORDER_ROOM || (member.standing.masterRight & MASTER_RIGHT_ROOM_OPTIONS) == 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  if (sub == SUB_GR_OPTIONS_SET) {
    tagRoomSettings settings;
    settings.name = NameText(request.szServerName);
    // Bits outside the mask keep the room's value, whatever was sent. If the mask were 0x0F, a
    // room at 0x31 and a request of 0x42 would give 0x32.
    settings.serverRule = (m_Room.Settings().serverRule & ~EDITABLE_RULE) | (request.dwServerRule & EDITABLE_RULE);
    settings.minSitScore = request.lMinSitScore;
    settings.minEnterScore = request.lMinEnterScore;
    settings.maxEnterScore = request.lMaxEnterScore;
    settings.attachType = request.wAttachType;
    settings.attachNode = request.wAttachNode;
    settings.sortId = request.wSortID;
    // A maximum of 0 means no upper limit and goes with any minimum. A minimum of 100 with a
    // maximum of 50 is refused, equal bounds are allowed.
    if (settings.name.empty() || (settings.maxEnterScore != 0 && settings.maxEnterScore < settings.minEnterScore)) {
      m_Out.Refuse(member, u"房间设置不正确，没有保存。");
      return true;
    }
    if (!m_Standing.SaveSettings(m_Room.Kind().serverId, settings)) return true;
    // Replaces the settings as a whole, so a field added to tagRoomSettings must be filled in
    // above or it falls back to its default here.
    m_Room.Settings() = settings;
  }
  // Both a request and a set end here. The reply is read from the room, so after a set the sender
  // sees what was kept, not what he asked for.
  tagRoomOptionsReply reply{};
  reply.dwEditableRule = EDITABLE_RULE;
  reply.Options.wAttachType = m_Room.Settings().attachType;
  reply.Options.wAttachNode = m_Room.Settings().attachNode;
  reply.Options.wSortID = m_Room.Settings().sortId;
  reply.Options.lMinSitScore = m_Room.Settings().minSitScore;
  reply.Options.lMinEnterScore = m_Room.Settings().minEnterScore;
  reply.Options.lMaxEnterScore = m_Room.Settings().maxEnterScore;
  reply.Options.dwServerRule = m_Room.Settings().serverRule;
  SET_RECORD_TEXT(reply.Options, szServerName, m_Room.Settings().name);
  member.session->SendUnit(MDM_GR_MANAGE, SUB_GR_OPTIONS_REPLY, &reply, sizeof reply);
  return true;
}

bool CRoomManageDesk::OnDismissGames(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
  WORD only = 0;
  if (sub == SUB_GR_CANCEL_TABLE_GAME ? !ReadExact(data, only) : !data.empty()) return false;
  if (member.standing.masterOrder < ORDER_ANY || (member.standing.masterRight & MASTER_RIGHT_DISMISS) == 0) {
    m_Out.Refuse(member, NO_RIGHT);
    return true;
  }
  for (WORD t = 0; t < CRoomServerState::TABLE_COUNT; ++t) {
    // A table number out of range matches no table, so it needs no check of its own and simply
    // does nothing.
    if ((sub == SUB_GR_CANCEL_TABLE_GAME && t != only) || !m_Room.Table(t).Playing()) continue;
    // A dismissed game counts for nobody.
    m_Room.Table(t).referee.Dismiss();
    m_Games.FlushReferee(t);
  }
  return true;
}
