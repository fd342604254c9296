#pragma once
// The players' clocks: time left, byo-yomi periods and moves, the offline
// countdowns, the once-a-second tick, the server's clock records and the
// add-time command.

#include "game/CGameEngineHandler.h"

class CGameDisplayOptions;
struct tagGamePlayScene;

class CGameClocks : private CGameEngineHandler {
public:
  CGameClocks(IGameTableHost& host, CGameTableState& table, const CGameDisplayOptions& options)
      : CGameEngineHandler(host, table), m_Options(options) {}

  void Reset();
  DWORD GetUserClock(WORD chair) const { return m_dwUserClock[chair % 2]; }
  WORD GetUserSteps(WORD chair) const { return m_wUserSteps[chair % 2]; }
  BYTE GetClockStage(WORD chair) const { return m_cbClockStage[chair % 2]; }
  bool IsOffline(WORD chair) const { return m_bOffline[chair % 2] != 0; }
  DWORD GetOfflineSeconds(WORD chair) const { return m_dwOfflineSeconds[chair % 2]; }

  // The clocks and steps a move record carries, shown with the steps.
  void TakeClocks(const tagMoveHead& head);
  void TakeClocks(const DWORD clock[2], const WORD steps[2]);
  // Both clocks from the server, the steps left as they are.
  void SetUserClocks(const DWORD clock[2]);
  void ShowClocks(bool withSteps);
  // The offline countdowns stop for a new game.
  void ClearOffline();
  // Both clocks start the game's main time.
  void StartGame();
  void RestoreScene(const tagGamePlayScene& scene);
  // The clocks at the game's end, shown per chair.
  void ShowEndClocks(const DWORD clock[2]);

  // The idle clock of my chair and the offline countdowns the framework
  // starts and stops.
  bool OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID);
  void OnTimerClockTick();
  bool OnSubAddTime(const void* data, WORD size);
  bool OnSubGameTimeCheck(const void* data, WORD size);
  bool OnSubByoYomiCheck(const void* data, WORD size);
  LRESULT OnAddTime(WPARAM, LPARAM);

private:
  const CGameDisplayOptions& m_Options;
  DWORD m_dwLastTickCount = 0;
  DWORD m_dwUserClock[2] = {0, 0};
  WORD m_wUserSteps[2] = {0, 0};
  BYTE m_cbClockStage[2] = {1, 1};
  BYTE m_bOffline[2] = {0, 0};
  DWORD m_dwOfflineSeconds[2] = {300, 300};
  DWORD m_tmOfflineTick = 0;
};
