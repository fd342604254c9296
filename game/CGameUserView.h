#pragma once
// The players panel of a game window: the names and levels the engine gives
// it and which of its areas need painting. Painting arrives with the panel's
// own drawing.

#include "platform/tablecraft/CGameFrameUserView.h"
#include "platform/win32/WinTypes.h"

class CGameClientView;

class CGameUserView : public CGameFrameUserView {
public:
  explicit CGameUserView(CGameFrame* frame) : CGameFrameUserView(frame) {}

  void SetGameView(CGameClientView* view) { m_pGameClientView = view; }
  // Nothing happens when either array is missing.
  void SetUserInfo(const WCHAR names[4][11], const BYTE levels[4], WORD blackUser, BYTE kind);
  // Names and levels emptied.
  void SetUserInfo(WORD blackUser, BYTE kind);
  void UpdateUserInfoArea() { m_bUserAreaChanged = true; }
  void UpdateClockArea() { m_bClockAreaChanged = true; }

  const WCHAR* GetUserName(WORD chair) const { return m_szNames[chair % 4]; }
  BYTE GetUserLevel(WORD chair) const { return m_cbLevels[chair % 4]; }
  WORD GetBlackUser() const { return m_wBlackUser; }
  BYTE GetKind() const { return m_cbKind; }

private:
  CGameClientView* m_pGameClientView = nullptr;
  WCHAR m_szNames[4][11] = {};
  BYTE m_cbLevels[4] = {};
  WORD m_wBlackUser = 0;
  BYTE m_cbKind = 4;
  bool m_bUserAreaChanged = true;
  bool m_bClockAreaChanged = true;
};
