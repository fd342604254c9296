#pragma once
// Records of the room's hall chat on the room connection (main 3).

#include "platform/win32/WinTypes.h"

constexpr WORD SUB_GR_USER_CHAT = 221;
constexpr WORD SUB_GR_USER_EXPRESSION = 222;
constexpr WORD SUB_GR_WHISPER_CHAT = 223;
constexpr WORD SUB_GR_WHISPER_EXPRESSION = 224;

constexpr BYTE CHAT_CHANNEL_HALL = 1;
constexpr BYTE CHAT_CHANNEL_SOCIETY = 2;
// Characters of a hall message with its NUL.
constexpr int HALL_CHAT_LENGTH = 64;

// Server rule bit 1: no hall chat; user right bit 3: the user may not chat.
constexpr DWORD SERVER_RULE_NO_HALL_CHAT = 0x02;
constexpr DWORD USER_RIGHT_HALL_CHAT = 0x08;

#pragma pack(push, 1)
// (3,221) client to server; 11 + 2 × length bytes travel.
struct tagHallChatRequest {
  BYTE cbChannel;
  WORD wChatLength;
  DWORD crChatColor;
  DWORD dwTargetUserID;
  WCHAR szChatMessage[HALL_CHAT_LENGTH];
};
// (3,221) server to client: this head, then the text.
struct tagHallChatHead {
  BYTE cbChannel;
  WORD wChatLength;
  DWORD crChatColor;
  DWORD dwSendUserID;
  DWORD dwTargetUserID;
};
// (3,222) server to client.
struct tagHallExpression {
  WORD wItemIndex;
  DWORD dwSendUserID;
  DWORD dwTargetUserID;
};
#pragma pack(pop)
static_assert(sizeof(tagHallChatRequest) == 11 + 2 * HALL_CHAT_LENGTH);
static_assert(sizeof(tagHallChatHead) == 15);
static_assert(sizeof(tagHallExpression) == 10);

// The colour menus' nine colours, in menu order.
constexpr COLORREF CHAT_MENU_COLORS[9] = {RGB(255, 0, 0),   RGB(255, 255, 0), RGB(128, 255, 0),
                                          RGB(0, 255, 255), RGB(0, 0, 128),   RGB(0, 128, 0),
                                          RGB(128, 0, 128), RGB(128, 0, 0),   RGB(0, 0, 0)};
