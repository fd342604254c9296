#pragma once
// The result picture shown over the board after a game: 0 won, 1 lost,
// 2 drawn. A click hides it; after a rated game the click also asks the
// engine for the next rated game.

#include "image/CBitImageEx.h"
#include "platform/mfc/CDialog.h"

class CGameClientEngine;

constexpr UINT IDD_GAME_RESULT = 154;
constexpr UINT IDB_RESULT_WIN = 170;
constexpr UINT IDB_RESULT_DRAW = 171;
constexpr UINT IDB_RESULT_LOSS = 172;

class CGameResultWnd : public CDialog {
public:
  void SetGameEngine(CGameClientEngine* engine) { m_pGameClientEngine = engine; }
  // Stores the result, repaints and shows the window.
  void SetGameResult(BYTE result);
  void HideWindow();

  bool IsVisible() const;
  BYTE GetGameResult() const { return m_cbResult; }
  CGameClientEngine* GetGameEngine() const { return m_pGameClientEngine; }

  BOOL OnInitDialog() override;

protected:
  // Tells the test probe the result shown.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnOK() override {}
  void OnCancel() override {}

private:
  CGameClientEngine* m_pGameClientEngine = nullptr;
  BYTE m_cbResult = 0;
  // The picture of the result shown, loaded when a result comes.
  CBitImageEx m_ImageResult;
};
