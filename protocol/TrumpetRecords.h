#pragma once
// Trumpet broadcasts on the room connection (3,1305) and the big trumpet's
// line that the room hands to its game windows.

#include "platform/win32/WinTypes.h"

constexpr WORD SUB_GR_TRUMPET = 1305;
// The game message a game window shows a big trumpet with (main 100).
constexpr WORD SUB_GF_TRUMPET = 12;
constexpr int TRUMPET_TEXT_LENGTH = 64;

#pragma pack(push, 1)
// Client to server.
struct tagTrumpetRequest {
  DWORD dwSendUserID;
  WORD wPropertyID;
  DWORD crTrumpetColor;
  WCHAR szTrumpetMessage[TRUMPET_TEXT_LENGTH];
};
// Server to client.
struct tagTrumpetMessage {
  WORD wPropertyID;
  DWORD dwSendUserID;
  DWORD crTrumpetColor;
  WCHAR szTrumpetMessage[TRUMPET_TEXT_LENGTH];
};
// Room to game window, inside the game message (100,12).
struct tagFrameTrumpet {
  WORD wPropertyID;
  WORD wReserved;
  DWORD dwSendUserID;
  DWORD crTrumpetColor;
  WCHAR szSendNickName[11];
  WCHAR szTrumpetMessage[TRUMPET_TEXT_LENGTH];
  BYTE cbReserved[2];
};
// A game window's trumpet request (5,100); the kind is the WORD at 2.
struct tagFrameTrumpetRequest {
  WORD wReserved;
  WORD wPropertyID;
  BYTE cbReserved[8];
};
#pragma pack(pop)
static_assert(sizeof(tagTrumpetRequest) == 138);
static_assert(sizeof(tagTrumpetMessage) == 138);
static_assert(sizeof(tagFrameTrumpet) == 164);
static_assert(sizeof(tagFrameTrumpetRequest) == 12);
