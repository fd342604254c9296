#pragma once
// The controller of one table's game window: it answers the framework and
// the bet window, and hands each server record and engine message to the
// part of the engine that handles it (game/GameEngineDispatch.cpp).

#include <memory>

#include "game/CGameTableState.h"
#include "game/GameEngineIds.h"
#include "game/IGameBetEvent.h"
#include "game/IGameTableHost.h"
#include "platform/tablecraft/CGameFrameEngine.h"

class CFairPlayCheck;
class CGameBetDesk;
class CGameClientView;
class CGameClocks;
class CGameDisplayOptions;
class CGameEngineParts;
class CGameOpeningRules;
class CGameUserView;

class CGameClientEngine : public CGameFrameEngine, public IGameBetEvent, private IGameTableHost {
public:
  explicit CGameClientEngine(CGameFrame* frame);
  ~CGameClientEngine() override;

  // IGameFrameEngine
  bool OnInitGameEngine() override;
  bool OnResetGameEngine() override;
  bool OnEventGameClockKill(WORD) override { return true; }
  bool OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID) override;
  bool OnEventLookonMode(void*, WORD) override { return true; }
  bool OnEventGameMessage(WORD sub, void* data, WORD size) override;
  bool OnEventSceneMessage(BYTE gameStatus, bool lookon, void* data, WORD size) override;
  bool OnEventSceneFreeMessage(BYTE gameStatus, bool lookon, void* data, WORD size) override;
  bool OnGameOptionSet() override;
  // The bet window follows the table's players.
  void OnEventUserEnter(IClientUserItem* user, bool lookon) override;
  void OnEventUserLeave(IClientUserItem* user, bool lookon) override;

  // IGameBetEvent
  bool OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount) override;
  IClientUserItem* GetMySelfUserItem() override;

  BYTE GetGameStatus() const { return m_Table.m_cbGameStatus; }
  WORD GetCurrentUser() const { return m_Table.m_wCurrentUser; }
  const WORD* GetGameScore() const { return m_Table.m_wGameScore; }

  // State read by the view, the panel and tests.
  const tagGameRuleInfo& GetGameRuleInfo() const { return m_Table.m_GameRuleInfo; }
  const CGameLogic& GetGameLogic() const { return m_Table.m_GameLogic; }
  WORD GetBlackUser() const { return m_Table.m_wBlackUser; }
  BYTE GetViewStep() const { return m_Table.m_cbViewStep; }
  BYTE GetCurrentFlag() const { return m_Table.m_cbCurrentFlag; }
  BYTE GetAutoFlagMode() const { return m_Table.m_cbAutoFlagMode; }
  BYTE GetOpeningMoves() const { return m_Table.m_cbOpeningMoves; }
  bool IsForbiddenRule() const { return m_Table.m_bForbiddenRule != 0; }
  bool IsAnalyseMode() const { return m_Table.m_bAnalyseMode != 0; }
  // The engine's lock, held over the work on the move list.
  CCriticalSection& GetCriticalSection() { return m_Table.m_CriticalSection; }

  CGameClientView* GetGameClientView() const { return m_pGameClientView.get(); }
  CGameUserView* GetGameUserView() const { return m_pGameUserView.get(); }
  const CGameOpeningRules& GetOpeningRules() const;
  const CGameClocks& GetClocks() const;
  const CGameBetDesk& GetBets() const;
  const CFairPlayCheck& GetFairPlay() const;
  const CGameDisplayOptions& GetOptions() const;

protected:
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  // IGameTableHost
  CGameFrameEngine& Framework() override { return *this; }
  IGameFrameService& FrameService() override { return *m_pIGameFrameService; }
  CGameClientView& View() override { return *m_pGameClientView; }
  CGameUserView& UserView() override { return *m_pGameUserView; }
  bool HasMessageOutput() const override { return m_pIGameMessageOutput != nullptr; }
  void SystemText(const CString& text) override;
  void NoticeText(const CString& text) override;
  void ColorText(const CString& text) override;

  std::unique_ptr<CGameClientView> m_pGameClientView;
  std::unique_ptr<CGameUserView> m_pGameUserView;
  CGameTableState m_Table;
  std::unique_ptr<CGameEngineParts> m_pParts;
  // Icon 128 of the library, the frame's and the engine window's icon.
  HICON m_hGameIcon = nullptr;
};
