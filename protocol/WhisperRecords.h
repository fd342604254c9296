#pragma once
// Records of private and multi-user conversations on the room connection
// (main 3); the received ones share their sub-commands with the hall chat.

#include "protocol/HallChatRecords.h"

constexpr WORD SUB_GR_CONVERSATION_CHAT = 225;
// Characters of a whisper with its NUL.
constexpr int WHISPER_CHAT_LENGTH = 64;
constexpr int CONVERSATION_MAX_USERS = 16;

// User right bit 2: the user may not whisper; server rule bit 2: nobody may
// whisper unless a master takes part.
constexpr DWORD USER_RIGHT_WHISPER = 0x04;
constexpr DWORD SERVER_RULE_NO_WHISPER = 0x04;

#pragma pack(push, 1)
// (3,223) client to server; 10 + 2 × length bytes travel.
struct tagWhisperRequest {
  WORD wChatLength;
  DWORD crChatColor;
  DWORD dwTargetUserID;
  WCHAR szChatMessage[WHISPER_CHAT_LENGTH];
};
// (3,223) server to client: this head, then the text.
struct tagWhisperChatHead {
  WORD wChatLength;
  DWORD crChatColor;
  DWORD dwSendUserID;
  DWORD dwTargetUserID;
};
// (3,224) server to client.
struct tagWhisperExpression {
  WORD wItemIndex;
  DWORD dwSendUserID;
  DWORD dwTargetUserID;
};
// (3,225) client to server; 78 + 2 × length bytes travel.
struct tagConversationRequest {
  WORD wChatLength;
  DWORD crChatColor;
  DWORD dwSendUserID;
  DWORD dwConversationID;
  DWORD dwMemberUserID[CONVERSATION_MAX_USERS];
  WCHAR szChatMessage[WHISPER_CHAT_LENGTH];
};
#pragma pack(pop)
static_assert(sizeof(tagWhisperRequest) == 10 + 2 * WHISPER_CHAT_LENGTH);
static_assert(sizeof(tagWhisperChatHead) == 14);
static_assert(sizeof(tagWhisperExpression) == 10);
static_assert(sizeof(tagConversationRequest) == 206);
