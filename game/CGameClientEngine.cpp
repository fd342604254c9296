/*
 * Ties one table's views, state and engine parts to the framework. A server record passes a size
 * rule, a route lookup and a table check before its part sees it; window messages and timers go to
 * a part or fall back to the base class. The parts call back through IGameTableHost, which this
 * class implements, and work on the m_Table they share.
 */
#include "game/CGameClientEngine.h"

#include "game/CGameClientView.h"
#include "game/CGameEngineParts.h"
#include "game/CGameUserView.h"
#include "game/GameEngineDispatch.h"
#include "game/GameEngineSupport.h"
#include "platform/tablecraft/IGameFrameService.h"
#include "platform/tablecraft/IGameMessageOutput.h"
#include "platform/win32/WinResource.h"
#include "protocol/GameMessageSize.h"

using namespace GameEngine;

CGameClientEngine::CGameClientEngine(CGameFrame* frame)
    : CGameFrameEngine(frame),
      m_pGameClientView(std::make_unique<CGameClientView>(frame)),
      m_pGameUserView(std::make_unique<CGameUserView>(frame)),
      m_pParts(std::make_unique<CGameEngineParts>(static_cast<IGameTableHost&>(*this), m_Table)) {
  // The views can be linked only once both exist; their ownership stays with the engine.
  m_pGameClientView->SetUserView(m_pGameUserView.get());
  m_pGameUserView->SetGameView(m_pGameClientView.get());
}

// Defined here because the unique_ptr members need the complete view and parts types, which the
// header only declares ahead.
CGameClientEngine::~CGameClientEngine() {
  if (m_hGameIcon) DestroyIcon(m_hGameIcon);
}

const CGameOpeningRules& CGameClientEngine::GetOpeningRules() const { return m_pParts->m_OpeningRules; }

const CGameClocks& CGameClientEngine::GetClocks() const { return m_pParts->m_Clocks; }

const CGameBetDesk& CGameClientEngine::GetBets() const { return m_pParts->m_Bets; }

const CFairPlayCheck& CGameClientEngine::GetFairPlay() const { return m_pParts->m_FairPlay; }

const CGameDisplayOptions& CGameClientEngine::GetOptions() const { return m_pParts->m_Options; }

bool CGameClientEngine::OnInitGameEngine() {
  m_pGameClientView->SetGameEngine(this);
  m_pParts->m_Options.Read();
  // The null test lets a repeated initialisation reuse the icon already loaded.
  if (m_hGameIcon == nullptr) m_hGameIcon = LoadIcon(UseStonewickResources(), MAKEINTRESOURCE(IDI_GAME_ICON));
  m_pIGameFrameService->SetGameAttributes(1, 4, 0x01000001, m_hGameIcon, u"五子棋");
  SetIcon(m_hGameIcon, TRUE);
  SetIcon(m_hGameIcon, FALSE);
  // Read has to come first, or the board would be given the options as they stood before loading.
  m_pParts->m_Options.ApplyTo(m_pGameClientView->m_ChessBoard);
  return true;
}

bool CGameClientEngine::OnResetGameEngine() {
  m_Table.Reset();
  m_pParts->m_Clocks.Reset();
  m_pParts->m_Bets.Reset();
  return true;
}

bool CGameClientEngine::OnGameOptionSet() {
  m_pParts->m_Options.RunDialog(*m_pGameFrame, m_pGameClientView->m_ChessBoard);
  return true;
}

// False means an unknown sub-command, a size the rule forbids or null data, or is the handler's
// own answer.
bool CGameClientEngine::OnEventGameMessage(WORD sub, void* data, WORD size) {
  const tagMessageSizeRule* rule = FindServerSizeRule(sub);
  const tagGameMessageRoute* route = FindGameMessageRoute(sub);
  // A sub-command needs an entry in both tables; adding a record to only one of them leaves it
  // refused here.
  if (rule == nullptr || route == nullptr) return false;
  // The size rule comes first: nothing is read from a record that breaks it.
  if (!IsSizeAllowed(*rule, size) || data == nullptr) return false;
  // Records begin with the table's number. One meant for another table is dropped but reported as
  // handled.
  if (ReadRecord<WORD>(data) != GetTableID()) return true;
  return route->handler(*m_pParts, data, size);
}

bool CGameClientEngine::OnEventSceneFreeMessage(BYTE, bool, void* data, WORD size) {
  return m_pParts->m_Scene.OnEventSceneFreeMessage(data, size);
}

bool CGameClientEngine::OnEventSceneMessage(BYTE, bool, void* data, WORD size) {
  return m_pParts->m_Scene.OnEventSceneMessage(data, size);
}

bool CGameClientEngine::OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID) {
  return m_pParts->m_Clocks.OnEventGameClockInfo(chairID, seconds, clockID);
}

void CGameClientEngine::OnEventUserEnter(IClientUserItem*, bool lookon) {
  if (lookon) return;
  // RefreshBetWindow goes through the frame service, so it is skipped while there is none; the
  // player names are refreshed either way.
  if (m_pIGameFrameService != nullptr) m_pParts->m_Bets.RefreshBetWindow();
  m_pGameClientView->m_DlgRuleOption.ShowPlayerNames();
}

void CGameClientEngine::OnEventUserLeave(IClientUserItem*, bool lookon) {
  if (lookon) return;
  if (m_pIGameFrameService != nullptr) m_pParts->m_Bets.RefreshBetWindow();
  m_pGameClientView->m_DlgRuleOption.ShowPlayerNames();
}

bool CGameClientEngine::OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount) {
  return m_pParts->m_Bets.OnEventUserBetSubmit(userId, stage, side, amount);
}

IClientUserItem* CGameClientEngine::GetMySelfUserItem() { return m_pIGameFrameService->GetSelfUserItem(); }

// The cases end here without reaching the base class, so these ids must differ from the timers the
// framework handles itself.
void CGameClientEngine::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDT_GAME_CLOCK_TICK:
      m_pParts->m_Clocks.OnTimerClockTick();
      return;
    case IDT_FAIR_PLAY_CHECK:
      m_pParts->m_FairPlay.OnTimerFairPlayCheck();
      return;
    case IDT_FAIR_PLAY_GRACE:
      m_pParts->m_FairPlay.OnTimerFairPlayGrace();
      return;
    default:
      CGameFrameEngine::OnTimer(id);
      return;
  }
}

LRESULT CGameClientEngine::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const tagEngineMessageRoute* route = FindEngineMessageRoute(message)) {
    // The handler's result is final: a routed message does not reach the base class.
    return route->handler(*m_pParts, wParam, lParam);
  }
  return CGameFrameEngine::WindowProc(message, wParam, lParam);
}

// Without a message output the text is dropped silently, as in the two methods below; the parts
// can ask HasMessageOutput first.
void CGameClientEngine::SystemText(const CString& text) {
  if (m_pIGameMessageOutput) m_pIGameMessageOutput->InsertSystemText(text);
}

void CGameClientEngine::NoticeText(const CString& text) {
  if (m_pIGameMessageOutput) m_pIGameMessageOutput->InsertNoticeText(text);
}

void CGameClientEngine::ColorText(const CString& text) {
  if (m_pIGameMessageOutput) m_pIGameMessageOutput->InsertColorText(text, kColorText, kColorBack);
}
