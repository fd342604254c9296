// The room's chat: hall and society messages, whispers and multi-user
// conversations, relayed to the users they are for.
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "protocol/TrumpetRecords.h"
#include "protocol/WhisperRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/RecordFields.h"

namespace {

// The store's trumpets.
constexpr WORD SMALL_TRUMPET = 18;
constexpr WORD BIG_TRUMPET = 19;
// Characters of a hall message, without its NUL.
constexpr std::size_t HALL_CHAT_MOST = 62;

// The text of a chat record: length characters (with the NUL) at offset;
// empty when the length does not fit the record or the array.
bool ReadChatText(const std::vector<BYTE>& data, std::size_t offset, std::size_t arrayChars, WORD length,
                  std::u16string& text) {
  // The length counts the NUL, so 1 is an empty text and 0 is refused. The record must end exactly
  // with the text: length 3 needs offset + 6 bytes. On failure the caller's text is left as it
  // was.
  if (length == 0 || length > arrayChars || data.size() != offset + 2u * length) return false;
  text.clear();
  // The last character is taken to be the NUL and is not read: length 3 reads two characters. An
  // earlier NUL ends the text sooner, so callers count the outgoing length from text.size() and
  // not from the request.
  for (WORD i = 0; i + 1 < length; ++i) {
    const char16_t c = char16_t(data[offset + 2 * i] | (data[offset + 2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return true;
}

// Reads the low byte first and checks no bounds; callers first make sure that the record holds its
// whole head.
WORD WordAt(const std::vector<BYTE>& data, std::size_t at) { return WORD(data[at] | (data[at + 1] << 8)); }

// A head record and the text with its NUL.
template <class T>
std::vector<BYTE> WithText(const T& head, const std::u16string& text) {
  // The text follows the head low byte first, with two zero bytes at the end. The head's length
  // field must therefore be text.size() + 1: two characters add six bytes.
  std::vector<BYTE> record(sizeof(T));
  std::memcpy(record.data(), &head, sizeof(T));
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
  record.insert(record.end(), {0, 0});
  return record;
}

}  // namespace

bool CGameRoom::OnHallChat(tagMember& member, const std::vector<BYTE>& data) {
  constexpr std::size_t HEAD = offsetof(tagHallChatRequest, szChatMessage);
  // The text varies in length, so ReadExact does not fit here; only the part before the text is
  // copied into the request.
  if (data.size() < HEAD) return false;
  tagHallChatRequest request{};
  std::memcpy(&request, data.data(), HEAD);
  std::u16string text;
  if (!ReadChatText(data, HEAD, HALL_CHAT_LENGTH, WordAt(data, offsetof(tagHallChatRequest, wChatLength)), text)) return false;
  const BYTE channel = request.cbChannel;
  const DWORD target = request.dwTargetUserID;
  // A set bit in userRight takes the right away, so zero means that the user may speak.
  if ((member.standing.userRight & USER_RIGHT_HALL_CHAT) != 0) {
    Refuse(member, u"抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
    return true;
  }
  if (GameLevel(member.account) == 0) {
    Refuse(member, u"抱歉，等级达到1级的玩家才可在大厅发言！");
    return true;
  }
  // The society comes from the account, not from the request. Zero stands for no society and is
  // kept off the society channel below, as it would otherwise match every user without one.
  const DWORD society = member.account.societyId;
  if (text.empty() || text.size() > HALL_CHAT_MOST || (channel != CHAT_CHANNEL_HALL && channel != CHAT_CHANNEL_SOCIETY) ||
      (channel == CHAT_CHANNEL_SOCIETY && society == 0) || (target != 0 && m_Members.count(target) == 0))
    return true;
  const tagHallChatHead head{channel, WORD(text.size() + 1), request.crChatColor, member.account.userId, target};
  const std::vector<BYTE> record = WithText(head, text);
  // The target does not narrow who receives the line; it only travels in the head. The sender is
  // among the members and gets his own line back this way.
  for (const auto& [id, other] : m_Members)
    if (other->session != nullptr && (channel == CHAT_CHANNEL_HALL || other->account.societyId == society))
      other->session->SendUnit(MDM_GR_USER, SUB_GR_USER_CHAT, record.data(), record.size());
  return true;
}

// The echo is the same record sent back to the sender, and only after the target was found
// connected, so a whisper that reaches nobody shows nothing on his side either. The sender's
// session is used unchecked.
void CGameRoom::SendWhisper(const tagMember& from, DWORD targetId, DWORD colour, const std::u16string& text, bool echo) {
  const auto target = m_Members.find(targetId);
  if (target == m_Members.end() || target->second->session == nullptr || targetId == from.account.userId) return;
  const tagWhisperChatHead head{WORD(text.size() + 1), colour, from.account.userId, targetId};
  const std::vector<BYTE> record = WithText(head, text);
  target->second->session->SendUnit(MDM_GR_USER, SUB_GR_WHISPER_CHAT, record.data(), record.size());
  if (echo) from.session->SendUnit(MDM_GR_USER, SUB_GR_WHISPER_CHAT, record.data(), record.size());
}

// Tells the member of the refusal itself, so callers only have to stop.
bool CGameRoom::WhisperAllowed(const tagMember& member) {
  if ((member.standing.userRight & USER_RIGHT_WHISPER) == 0) return true;
  Refuse(member, u"很抱歉，您没有发送私聊信息的权限！");
  return false;
}

bool CGameRoom::OnWhisper(tagMember& member, const std::vector<BYTE>& data) {
  constexpr std::size_t HEAD = offsetof(tagWhisperRequest, szChatMessage);
  if (data.size() < HEAD) return false;
  tagWhisperRequest request{};
  std::memcpy(&request, data.data(), HEAD);
  std::u16string text;
  // The record's form is judged before the right to whisper, so a malformed one returns false
  // whoever sent it.
  if (!ReadChatText(data, HEAD, WHISPER_CHAT_LENGTH, WordAt(data, offsetof(tagWhisperRequest, wChatLength)), text)) return false;
  if (!WhisperAllowed(member)) return true;
  if (!text.empty()) SendWhisper(member, request.dwTargetUserID, request.crChatColor, text, true);
  return true;
}

bool CGameRoom::OnConversation(tagMember& member, const std::vector<BYTE>& data) {
  constexpr std::size_t HEAD = offsetof(tagConversationRequest, szChatMessage);
  if (data.size() < HEAD) return false;
  tagConversationRequest request{};
  std::memcpy(&request, data.data(), HEAD);
  std::u16string text;
  if (!ReadChatText(data, HEAD, WHISPER_CHAT_LENGTH, WordAt(data, offsetof(tagConversationRequest, wChatLength)), text)) return false;
  // A member speaks only for itself.
  if (request.dwSendUserID != member.account.userId || text.empty() || !WhisperAllowed(member)) return true;
  // The request has a fixed number of places for users, and a zero id is an empty place, not the
  // end of the list.
  for (std::size_t i = 0; i < CONVERSATION_MAX_USERS; ++i) {
    DWORD memberId = 0;
    // Each id takes four bytes, so place 2 lies 8 bytes after the first. Copying bytes makes no
    // demand on the field's alignment.
    std::memcpy(&memberId, reinterpret_cast<const BYTE*>(&request) + offsetof(tagConversationRequest, dwMemberUserID) + 4 * i, 4);
    // Sent without an echo, or the sender would get his own line once for each user reached.
    if (memberId != 0) SendWhisper(member, memberId, request.crChatColor, text, false);
  }
  return true;
}

bool CGameRoom::OnTrumpet(tagMember& member, const std::vector<BYTE>& data) {
  tagTrumpetRequest request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string text = RECORD_TEXT(request, szTrumpetMessage);
  // A trumpet is blown only by its sender, and costs him one of its kind.
  if (request.dwSendUserID != member.account.userId || text.empty() ||
      (request.wPropertyID != SMALL_TRUMPET && request.wPropertyID != BIG_TRUMPET))
    return true;
  // Comes after every check on the request, so a faulty one costs no trumpet, and before the
  // sending, so a user without one is not heard.
  if (!m_Accounts.TakeProperty(member.account.userId, request.wPropertyID)) {
    Refuse(member, u"您的喇叭不足，请先在道具商店购买！");
    return true;
  }
  tagTrumpetMessage message{request.wPropertyID, member.account.userId, request.crTrumpetColor, {}};
  SET_RECORD_TEXT(message, szTrumpetMessage, text);
  SendToAll(MDM_GR_USER, SUB_GR_TRUMPET, &message, sizeof message);
  return true;
}
