#pragma once
// The spectators' betting records between the game window and the game
// server. Packed little-endian, no alignment.

#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)
// One bet of the full list (sub 145), from offset 2.
struct tagBetListEntry {
  WCHAR szName[11];
  BYTE cbStage;
  BYTE cbSide;
  INT64 lAmount;
};
// One new bet and the new pools of its stage (sub 146).
struct tagUserBetRecord {
  WORD wTableID;
  DWORD dwUserID;
  BYTE cbStage;
  BYTE cbSide;
  INT64 lAmount;
  INT64 lPools[3];
};
// The bet submission (sub 40).
struct tagBetSubmit {
  DWORD dwUserID;
  BYTE cbStage;
  BYTE cbSide;
  INT64 lAmount;
};
#pragma pack(pop)
static_assert(sizeof(tagBetListEntry) == 32);
static_assert(sizeof(tagUserBetRecord) == 40);
static_assert(sizeof(tagBetSubmit) == 14);
