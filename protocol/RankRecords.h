#pragma once
// The player rankings on the logon server (main 5).

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_RANK = 5;
constexpr WORD SUB_GP_RANK_LIST = 200;
constexpr int RANK_NAME_LENGTH = 11;

#pragma pack(push, 1)
// The request, and the head of its reply.
struct tagRankListRequest {
  BYTE cbRankType;
  DWORD dwFirstRank;
  DWORD dwLastRank;
};
static_assert(sizeof(tagRankListRequest) == 9);

// One ranked player.
struct tagUserRankItem {
  WORD wRank;
  DWORD dwUserID;
  WCHAR szNickName[RANK_NAME_LENGTH];
  WCHAR szSocietyName[RANK_NAME_LENGTH];
  DWORD dwWinCount;
  DWORD dwLostCount;
  DWORD dwDrawCount;
  BYTE cbGrade;
  LONG lRatingScore;
  DWORD dwMatchScore;
  LONGLONG lSilver;
  DWORD dwExperience;
  LONG lCharm;
  DWORD dwWealth;
};
static_assert(sizeof(tagUserRankItem) == 91);
#pragma pack(pop)
