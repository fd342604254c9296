#pragma once
// Invitations, their answers and the short notices on the room connection.

#include "platform/win32/WinTypes.h"

// Main 3.
constexpr WORD SUB_GR_INVITE_USER = 7;
constexpr WORD SUB_GR_TABLE_INVITE = 6;
constexpr WORD SUB_GR_SOCIETY_INVITE = 201;
constexpr WORD SUB_GR_SOCIETY_INVITE_ANSWER = 202;
constexpr WORD SUB_GR_SOCIETY_INVITE_ACCEPTED = 203;
constexpr WORD SUB_GR_SOCIETY_INVITE_REFUSED = 204;
constexpr WORD SUB_GR_SERVER_NOTICE = 1302;
// Main 7.
constexpr WORD SUB_GR_BET_RESULT = 101;

// A table invitation of this kind asks for a paid coaching game.
constexpr BYTE INVITE_KIND_COACHING = 2;
// Bet results.
constexpr BYTE BET_RESULT_WON = 104;
constexpr BYTE BET_RESULT_LOST = 105;
constexpr BYTE BET_RESULT_REFUNDED = 106;
// The bytes before a server notice's text.
constexpr WORD SERVER_NOTICE_HEAD = 6;
// The sound of an invitation.
constexpr int SOUND_INVITATION = 12;

#pragma pack(push, 1)
// (3,7) invitation to the own table.
struct tagTableInviteRequest {
  WORD wServerID;
  WORD wTableID;
  DWORD dwUserID;
  BYTE cbKind;
};
struct tagTableInvite {
  WORD wServerID;
  WORD wTableID;
  DWORD dwInviterUserID;
  BYTE cbInviteKind;
};
// (3,201) invitation into the own society, sent.
struct tagSocietyInviteRequest {
  DWORD dwUserID;
  WCHAR szSocietyName[11];
  DWORD dwSocietyID;
};
// (3,201) received.
struct tagSocietyInvite {
  WCHAR szNickName[11];
  WCHAR szSocietyName[11];
  DWORD dwReference[2];
};
struct tagSocietyInviteAnswer {
  DWORD dwReference[2];
  BYTE cbAccepted;
};
struct tagBetResult {
  WORD wTableID;
  BYTE cbStage;
  LONGLONG lSilver;
  BYTE cbResult;
};
#pragma pack(pop)
static_assert(sizeof(tagTableInviteRequest) == 9);
static_assert(sizeof(tagTableInvite) == 9);
static_assert(sizeof(tagSocietyInviteRequest) == 30);
static_assert(sizeof(tagSocietyInvite) == 52);
static_assert(sizeof(tagSocietyInviteAnswer) == 9);
static_assert(sizeof(tagBetResult) == 12);
