#pragma once
// The result picture shown over the board after a game: 0 won, 1 lost,
// 2 drawn.

#include "platform/win32/WinTypes.h"

class CGameClientEngine;

class CGameResultWnd {
public:
  void SetGameEngine(CGameClientEngine* engine) { m_pGameClientEngine = engine; }
  void SetGameResult(BYTE result);
  void HideWindow() { m_bVisible = false; }

  bool IsVisible() const { return m_bVisible; }
  BYTE GetGameResult() const { return m_cbResult; }
  CGameClientEngine* GetGameEngine() const { return m_pGameClientEngine; }

private:
  CGameClientEngine* m_pGameClientEngine = nullptr;
  BYTE m_cbResult = 0;
  bool m_bVisible = false;
};
