/*
 * Turns whisper and conversation requests into whisper records, one for each receiver. Both
 * handlers copy only the fixed head into a zeroed request, let ReadChatText take the text behind
 * it, and leave the delivery to SendWhisper. They return false only for a malformed request; a
 * whisper that is forbidden, empty or without a receiver still returns true.
 */
#include "service/CRoomWhisperDesk.h"

#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/WhisperRecords.h"
#include "service/ChatText.h"

void CRoomWhisperDesk::SendWhisper(const tagRoomMember& from, DWORD targetId, DWORD colour, const std::u16string& text, bool echo) {
  const tagRoomMember* target = m_Room.FindLinked(targetId);
  // Skipping the sender's own id matters for conversations, whose list of members may name him
  // too. Nobody is told of a receiver who was not found.
  if (target == nullptr || targetId == from.account.userId) return;
  // The length counts one character beyond the text: a text of two characters gives 3.
  const tagWhisperChatHead head{WORD(text.size() + 1), colour, from.account.userId, targetId};
  const std::vector<BYTE> record = WithText(head, text);
  target->session->SendUnit(MDM_GR_USER, SUB_GR_WHISPER_CHAT, record.data(), record.size());
  if (echo) from.session->SendUnit(MDM_GR_USER, SUB_GR_WHISPER_CHAT, record.data(), record.size());
}

bool CRoomWhisperDesk::WhisperAllowed(const tagRoomMember& member) {
  if ((member.standing.userRight & USER_RIGHT_WHISPER) == 0) return true;
  m_Out.Refuse(member, u"很抱歉，您没有发送私聊信息的权限！");
  return false;
}

bool CRoomWhisperDesk::OnWhisper(tagRoomMember& member, const std::vector<BYTE>& data) {
  constexpr std::size_t HEAD = offsetof(tagWhisperRequest, szChatMessage);
  if (data.size() < HEAD) return false;
  tagWhisperRequest request{};
  std::memcpy(&request, data.data(), HEAD);
  std::u16string text;
  if (!ReadChatText(data, HEAD, WHISPER_CHAT_LENGTH, WordAt(data, offsetof(tagWhisperRequest, wChatLength)), text)) return false;
  // Asked before the text is tested for emptiness, so a forbidden user is told even when he sent
  // nothing. OnConversation tests the text first and stays silent then.
  if (!WhisperAllowed(member)) return true;
  if (!text.empty()) SendWhisper(member, request.dwTargetUserID, request.crChatColor, text, true);
  return true;
}

bool CRoomWhisperDesk::OnConversation(tagRoomMember& member, const std::vector<BYTE>& data) {
  constexpr std::size_t HEAD = offsetof(tagConversationRequest, szChatMessage);
  if (data.size() < HEAD) return false;
  tagConversationRequest request{};
  std::memcpy(&request, data.data(), HEAD);
  std::u16string text;
  if (!ReadChatText(data, HEAD, WHISPER_CHAT_LENGTH, WordAt(data, offsetof(tagConversationRequest, wChatLength)), text)) return false;
  // A member speaks only for itself.
  if (request.dwSendUserID != member.account.userId || text.empty() || !WhisperAllowed(member)) return true;
  for (std::size_t i = 0; i < CONVERSATION_MAX_USERS; ++i) {
    DWORD memberId = 0;
    // The ids lie 4 bytes apart, so i = 2 reads at 8 bytes into the list; memcpy asks for no
    // alignment. A slot with 0 is skipped.
    std::memcpy(&memberId, reinterpret_cast<const BYTE*>(&request) + offsetof(tagConversationRequest, dwMemberUserID) + 4 * i, 4);
    // No echo here: the sender would otherwise get one copy for each receiver.
    if (memberId != 0) SendWhisper(member, memberId, request.crChatColor, text, false);
  }
  return true;
}
