#pragma once
// The spectators' betting: the stage, the pools, the server's stage and bet
// records, and the bet the bet window submits.

#include "game/CGameEngineHandler.h"

class CGameBetDesk : private CGameEngineHandler {
public:
  CGameBetDesk(IGameTableHost& host, CGameTableState& table) : CGameEngineHandler(host, table) {}

  void Reset();
  BYTE GetBetStatus() const { return m_cbBetStatus; }
  INT64 GetBetSum(BYTE stage, BYTE side) const { return m_lBetSums[stage % 2][side % 3]; }

  // The bet window takes the own user, the silver and the table users; the
  // view repaints its bet strip.
  void RefreshBetWindow();
  // A new game: no stage, the last one kept for the view.
  void StartGame();
  // The stage a playing scene carries, and the pools of that stage.
  void RestoreScene(BYTE betStatus);

  bool OnSubBetStart1(const void* data, WORD size);
  bool OnSubBetStart2(const void* data, WORD size);
  bool OnSubBetPause(const void* data, WORD size);
  bool OnSubBetDismiss(const void* data, WORD size);
  bool OnSubBetEnd(const void* data, WORD size);
  bool OnSubBetUserList(const void* data, WORD size);
  bool OnSubUserBet(const void* data, WORD size);
  bool OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount);

private:
  // A betting notice for spectators, outside lectures and puzzles.
  void BetNotice(LPCTSTR text);
  // A stage the server announced: the view and the bet window take it,
  // with empty pools when `emptyPools`.
  void EnterStage(BYTE status, bool emptyPools);
  // The view's status and sums as the pools of the current stage give them.
  void ShowBetPools();

  INT64 m_lBetSums[2][3] = {};
  BYTE m_cbBetStatus = 4;
};
