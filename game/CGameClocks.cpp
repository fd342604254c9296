/*
 * Keeps each side's remaining time in milliseconds and counts down the side to move between the
 * server's records. Those records overwrite the local values and restart the tick reference, so
 * that time already counted is not taken off again; the timer tick then subtracts the real elapsed
 * time and passes whole seconds to the view. Chairs are reduced modulo 2, so chairs 0 and 2 of a
 * four-player table share a clock. Stage 1 is the main time and stage 2 a byo-yomi period.
 */
#include "game/CGameClocks.h"

#include <algorithm>

#include "game/CGameClientView.h"
#include "game/CGameDisplayOptions.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "platform/win32/Clock.h"

using namespace GameEngine;

namespace {

// One blink phase for every table of the library.
bool g_bBlinkPhase = false;

// The offline countdowns run on whole seconds with their own reference, m_tmOfflineTick, apart
// from the millisecond reference of the game clocks.
DWORD SecondsClock() { return static_cast<DWORD>(GetTickCount64() / 1000); }

}  // namespace

void CGameClocks::Reset() {
  m_dwLastTickCount = 0;
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = 0;
    m_wUserSteps[chair] = 0;
    m_cbClockStage[chair] = 1;
    m_bOffline[chair] = 0;
    m_dwOfflineSeconds[chair] = kOfflineSeconds;
  }
  m_tmOfflineTick = 0;
}

void CGameClocks::TakeClocks(const tagMoveHead& head) {
  const DWORD clocks[2] = {head.dwUserClock[0], head.dwUserClock[1]};
  const WORD steps[2] = {head.wUserSteps[0], head.wUserSteps[1]};
  TakeClocks(clocks, steps);
}

void CGameClocks::TakeClocks(const DWORD clock[2], const WORD steps[2]) {
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = clock[chair];
    m_wUserSteps[chair] = steps[chair];
  }
  ShowClocks(true);
  m_dwLastTickCount = timeGetTime();
}

void CGameClocks::SetUserClocks(const DWORD clock[2]) {
  m_dwUserClock[0] = clock[0];
  m_dwUserClock[1] = clock[1];
  m_dwLastTickCount = timeGetTime();
}

void CGameClocks::ShowClocks(bool withSteps) {
  for (WORD chair = 0; chair < 2; ++chair) {
    // The arrays stay in table order; only the view's setters get the translated chair.
    const WORD viewChair = static_cast<WORD>(Framework().SwitchViewChairID(chair) % 2);
    View().SetUserClock(viewChair, static_cast<WORD>(m_dwUserClock[chair] / 1000), m_cbClockStage[chair]);
    if (withSteps) View().SetUserSteps(viewChair, m_wUserSteps[chair]);
  }
}

void CGameClocks::ClearOffline() {
  for (int chair = 0; chair < 2; ++chair) {
    m_bOffline[chair] = 0;
    m_dwOfflineSeconds[chair] = kOfflineSeconds;
  }
}

void CGameClocks::StartGame() {
  const tagGameRuleInfo& rule = m_Table.m_GameRuleInfo;
  m_dwLastTickCount = timeGetTime();
  for (int chair = 0; chair < 2; ++chair) {
    // 15 base minutes become 900000 milliseconds. The steps are set for byo-yomi only, as the
    // other time modes have no moves to count down.
    m_dwUserClock[chair] = static_cast<DWORD>(rule.wBaseMinutes) * 60000;
    m_cbClockStage[chair] = 1;
    if (rule.cbTimeMode == TIME_MODE_BYOYOMI) m_wUserSteps[chair] = rule.wPeriodMoves;
  }
}

void CGameClocks::RestoreScene(const tagGamePlayScene& scene) {
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = scene.dwUserClock[chair];
    m_cbClockStage[chair] = scene.cbClockStage[chair];
    m_wUserSteps[chair] = scene.wUserSteps[chair];
  }
  m_dwLastTickCount = timeGetTime();
}

void CGameClocks::ShowEndClocks(const DWORD clock[2]) {
  for (WORD chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = clock[chair];
    View().SetUserClock(chair, static_cast<WORD>(m_dwUserClock[chair] / 1000.0), m_cbClockStage[chair]);
  }
}

bool CGameClocks::OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID) {
  switch (clockID) {
    case IDI_IDLE_CLOCK:
      if (chairID != GetMeChairID() || IsLookonMode()) return false;
      if (seconds == 0) {
        // The close message is posted, not sent, so it is handled after this callback has
        // returned.
        CGameFrame* frame = &Frame();
        ::PostMessage(frame->GetMainWindow(), WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(frame), 0);
        return false;
      }
      return true;
    case IDI_USER_OFFLINE:
      m_bOffline[chairID % 2] = 1;
      m_dwOfflineSeconds[chairID % 2] = kOfflineStartSeconds;
      // Without a fresh reference the next tick would also take off seconds that passed before the
      // player went offline.
      m_tmOfflineTick = SecondsClock();
      return true;
    case IDI_USER_ONLINE:
      m_bOffline[chairID % 2] = 0;
      m_dwOfflineSeconds[chairID % 2] = kOfflineSeconds;
      return true;
    default:
      return false;
  }
}

void CGameClocks::OnTimerClockTick() {
  const tagGameRuleInfo& rule = m_Table.m_GameRuleInfo;
  const BYTE mode = rule.cbGameMode;
  const BYTE status = m_Table.m_cbGameStatus;
  // The idle count stands before the early return below, so it goes on even when there is no
  // current user.
  if (IsPlayer() && mode == GAME_MODE_LECTURE && status == GS_PLAYING) {
    if (++m_Table.m_nLectureIdle > kLectureIdleLimit) SendSocketData(SUB_C_LECTURE_IDLE);
  }
  const WORD current = m_Table.m_wCurrentUser;
  if (current == NO_CHAIR || status != GS_PLAYING || IsNoClockMode(mode)) return;

  const DWORD now = timeGetTime();
  // The unsigned subtraction stays right when timeGetTime wraps around. Using the measured time
  // keeps a late timer tick from slowing the clock.
  const DWORD elapsed = now - m_dwLastTickCount;
  m_dwLastTickCount = now;
  const int mover = current % 2;
  DWORD& clock = m_dwUserClock[mover];
  // The clock is unsigned, so the step is capped at what is left: 300 ms left and 1000 elapsed
  // give 0, not a huge value.
  clock -= std::min(elapsed, clock);

  g_bBlinkPhase = !g_bBlinkPhase;
  const BYTE timeMode = rule.cbTimeMode;
  // Main time that a byo-yomi period still follows is left out, so running low there brings
  // neither blinking nor countdown sounds.
  const bool countdownMode = m_cbClockStage[mover] == 2 || timeMode == TIME_MODE_ABSOLUTE ||
                             timeMode == TIME_MODE_INCREMENT;
  CGameClientView& view = View();
  view.SetFlagStatus(static_cast<WORD>(mover), 1);
  view.SetFlagStatus(static_cast<WORD>(1 - mover), 0);
  view.UpdateTwinkle(static_cast<WORD>(1 - mover), false);
  view.UpdateTwinkle(static_cast<WORD>(mover), g_bBlinkPhase && countdownMode && clock < 20000);

  const bool myClock = IsMyTurn() && IsPlayer();
  const WORD viewChair = static_cast<WORD>(Framework().SwitchViewChairID(current) % 2);
  bool reported = false;
  if (clock > 1000) {
    // Rounds to the nearest second: 19600 ms shows 20 and 1001 ms shows 1. From 1000 ms down to 1
    // neither branch runs, so the last value shown stands until the clock reaches zero.
    const DWORD shown = (clock + 500) / 1000;
    view.SetUserClock(viewChair, static_cast<WORD>(shown), m_cbClockStage[mover]);
    if (myClock && !m_Options.IsByoyomiDisabled() && countdownMode) {
      if (shown == 20) CSoundPlayer::Play(SOUND_TWENTY_SECONDS);
      if (shown >= 1 && shown <= 10) CSoundPlayer::Play(SOUND_COUNT_BASE + static_cast<int>(shown));
    }
  } else if (myClock && clock == 0) {
    // Main time has run out but a period follows, so the clock is refilled and shown before the
    // server is told: a period of 2 minutes takes it from 0 to 120000 ms. In stage 2, or without
    // byo-yomi, zero is a time-out.
    if (timeMode == TIME_MODE_BYOYOMI && m_cbClockStage[mover] == 1) {
      m_cbClockStage[mover] = 2;
      clock += static_cast<DWORD>(rule.wPeriodMinutes) * 60000;
      m_wUserSteps[mover] = rule.wPeriodMoves;
      view.SetUserClock(viewChair, static_cast<WORD>(clock / 1000), 2);
      view.SetUserSteps(viewChair, m_wUserSteps[mover]);
      SendSocketData(SUB_C_BYOYOMI_ENTERED);
    } else {
      SendSocketData(SUB_C_TIME_OUT);
    }
    reported = true;
  }
  // The offline seconds are skipped in this tick, but their reference is not moved, so the next
  // tick that gets past here takes off the whole gap.
  if (reported) return;

  const DWORD nowSeconds = SecondsClock();
  const DWORD elapsedSeconds = nowSeconds - m_tmOfflineTick;
  for (WORD chair = 0; chair < 2; ++chair) {
    if (m_bOffline[chair]) m_dwOfflineSeconds[chair] -= std::min(elapsedSeconds, m_dwOfflineSeconds[chair]);
  }
  m_tmOfflineTick = nowSeconds;
  for (WORD chair = 0; chair < 2; ++chair) {
    view.SetUserOfflineClock(chair, m_bOffline[chair] != 0, static_cast<WORD>(m_dwOfflineSeconds[chair]));
  }
}

bool CGameClocks::OnSubAddTime(const void* data, WORD) {
  const auto added = ReadRecord<CMD_S_AddTime>(data);
  const DWORD clocks[2] = {added.dwUserClock[0], added.dwUserClock[1]};
  SetUserClocks(clocks);
  ShowClocks(false);
  IClientUserItem* giver = GetTableUserItem(added.wGiveUser);
  IClientUserItem* receiver = GetTableUserItem(added.wReceiveUser);
  // The clocks are already updated and shown, so a missing user costs only the text line.
  if (giver == nullptr || receiver == nullptr) return true;
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER) {
    // Partners sit two chairs apart: for receiver 3 the partner is (3 + 2) % 4 = 1.
    IClientUserItem* partner = GetTableUserItem(static_cast<WORD>((added.wReceiveUser + 2) % 4));
    if (partner == nullptr) return true;
    SystemText(Format(u"[%s]给[%s %s]加时%d分钟.", giver->GetNickName(), receiver->GetNickName(),
                      partner->GetNickName(), added.cbMinutes));
  } else {
    SystemText(Format(u"[%s]给[%s]加时%d分钟.", giver->GetNickName(), receiver->GetNickName(), added.cbMinutes));
  }
  return true;
}

bool CGameClocks::OnSubGameTimeCheck(const void* data, WORD) {
  const auto check = ReadRecord<CMD_S_GameTimeCheck>(data);
  const DWORD clocks[2] = {check.dwUserClock[0], check.dwUserClock[1]};
  SetUserClocks(clocks);
  ShowClocks(false);
  return true;
}

bool CGameClocks::OnSubByoYomiCheck(const void* data, WORD) {
  const auto check = ReadRecord<CMD_S_ByoYomiCheck>(data);
  CSoundPlayer::Play(SOUND_BYOYOMI_CHECK);
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = check.dwUserClock[chair];
    m_wUserSteps[chair] = check.wUserSteps[chair];
    // The stage must be stored before ShowClocks, which passes it to the view along with the time.
    m_cbClockStage[chair] = check.cbClockStage[chair];
  }
  m_dwLastTickCount = timeGetTime();
  ShowClocks(true);
  return true;
}

LRESULT CGameClocks::OnAddTime(WPARAM, LPARAM) {
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_RATED) return 0;
  const int minutes = AskNumber(u"您希望给对手加时几分钟?", 1, 20, 5, false);
  if (minutes <= 0 || minutes > 20) return 0;
  const BYTE added = static_cast<BYTE>(minutes);
  // This only sends the request; the clocks change when OnSubAddTime brings the new values.
  SendSocketData(SUB_C_ADD_TIME, &added, sizeof(added));
  return 0;
}
