/*
 * Two timers share the work: a repeating scan and a grace period that its first hit starts. Both
 * look for exact window titles with FindWindow and walk the top-level windows for title fragments.
 * m_bAnalyserWarned joins them: while it is set the scan does nothing, and a grace tick that finds
 * nothing clears it, so scanning resumes. StartWatching has to run before either timer can tick.
 */
#include "game/CFairPlayCheck.h"

#include "game/CGameClientView.h"
#include "game/GameEngineSupport.h"
#include "platform/cordwain/CInformation.h"

using namespace GameEngine;

namespace {

constexpr UINT kCheckMs = 3000;
constexpr UINT kGraceMs = 30000;
constexpr UINT kWarningSeconds = 30;
constexpr UINT kStopIcon = 16;
constexpr int kTitleLength = 255;

// Fragments of the titles of forbidden analysis programs, tested in order.
constexpr const TCHAR* kTitleFragments[] = {u"ZFIVE", u"BlackStone", u"黑石疯狂汉化", u"黑石", u"Yixin", u"弈心",
                                            u"白石",  u"连珠妙手",   u"五子妙手",     u"蜗牛连珠", u"RenArtist"};

}  // namespace

CFairPlayCheck::CFairPlayCheck(IGameTableHost& host, CGameTableState& table) : CGameEngineHandler(host, table) {
  m_AnalyserTitles.Add(CString(u"RenjuSolver"));
  m_AnalyserTitles.Add(CString(u"爱五子棋打谱软件-2.2版"));
  m_AnalyserTitles.Add(CString(u"连珠终结者"));
}

// Killing the grace timer keeps a period begun in an earlier game from ending in this one.
void CFairPlayCheck::StartWatching() {
  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  SetTimer(IDT_FAIR_PLAY_CHECK, kCheckMs);
}

void CFairPlayCheck::StopWatching() {
  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  KillTimer(IDT_FAIR_PLAY_CHECK);
}

BOOL CFairPlayCheck::FindRenLib(HWND window, LPARAM) {
  TCHAR title[kTitleLength + 1] = {};
  TCHAR className[kTitleLength + 1] = {};
  ::GetWindowText(window, title, kTitleLength + 1);
  ::GetClassName(window, className, kTitleLength + 1);
  const CString titleText(title);
  // Explorer's folder windows are passed over, so a folder named after a listed program is no hit.
  if (CString(className).Find(u"CabinetWClass") >= 0) return TRUE;
  // A title that begins with "RenLib" does not count; one that holds it
  // further on does.
  bool found = titleText.Find(u"RenLib", 1) >= 0;
  for (const TCHAR* fragment : kTitleFragments) found = found || titleText.Find(fragment) >= 0;
  return found ? FALSE : TRUE;
}

bool CFairPlayCheck::FairPlayCheckApplies() const {
  return (m_Table.m_GameRuleInfo.dwRuleFlags & RULE_FLAG_NO_ASSISTANT) != 0 && !IsLookonMode() && m_Table.m_cbGameStatus == GS_PLAYING;
}

// EnumWindows returns zero when its callback does, so FALSE here means that FindRenLib stopped at
// a hit.
bool CFairPlayCheck::EnumerateForbiddenWindows() const { return ::EnumWindows(&CFairPlayCheck::FindRenLib, 0) == FALSE; }

void CFairPlayCheck::OnTimerFairPlayCheck() {
  // Without the warned test, each hit 3 seconds later would set the 30 second grace timer anew and
  // it would not run out.
  if (!FairPlayCheckApplies() || m_bAnalyserWarned) return;
  bool found = false;
  for (int i = 0; i < m_AnalyserTitles.m_nElementCount && !found; ++i) {
    found = ::FindWindow(nullptr, m_AnalyserTitles.GetAt(i)) != nullptr;
  }
  if (!found) found = EnumerateForbiddenWindows();
  if (!found) return;
  m_bAnalyserWarned = 1;
  SetTimer(IDT_FAIR_PLAY_GRACE, kGraceMs);
  ShowInformation(u"系统检测到您正在使用协议中禁止的辅助软件,请立即关闭,否则系统将自动判负!", kStopIcon, kWarningSeconds);
}

void CFairPlayCheck::OnTimerFairPlayGrace() {
  // Windows timers repeat, so this kill makes the grace period a single shot.
  KillTimer(IDT_FAIR_PLAY_GRACE);
  // The game may have ended since the warning; the flag is cleared then, and nothing is resigned.
  if (!FairPlayCheckApplies()) {
    m_bAnalyserWarned = 0;
    return;
  }
  for (int i = 0; i < m_AnalyserTitles.m_nElementCount; ++i) {
    if (::FindWindow(nullptr, m_AnalyserTitles.GetAt(i)) != nullptr) {
      // Outside the competitive modes the warning stays, without a forfeit.
      if (IsCompetitiveMode(m_Table.m_GameRuleInfo.cbGameMode)) Forfeit();
      return;
    }
    if (EnumerateForbiddenWindows()) {
      Forfeit();
      return;
    }
  }
  m_bAnalyserWarned = 0;
}

void CFairPlayCheck::Forfeit() {
  SendSocketData(SUB_C_RESIGN);
  View().SetButtonDefault();
  Board().SetSelectMode(0);
}
