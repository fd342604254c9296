#pragma once
// The top-level window of one game frame. Its timer drives the frame's
// game clock; it lays out the table chat pane along the right edge and, to
// its left, the players' panel above the game view.

#include "platform/mfc/CWnd.h"

class CGameFrame;

class CGameFrameWnd : public CWnd {
public:
  explicit CGameFrameWnd(CGameFrame* frame) : m_pGameFrame(frame) {}

  // Height of the players' panel across the top of the window.
  static constexpr int USER_VIEW_HEIGHT = 180;
  // Width of the table chat pane; it never takes more than a third.
  static constexpr int CHAT_PANE_WIDTH = 260;
  // The command of the rule dialog's "规则介绍": the rules' page.
  static constexpr UINT IDM_RULE_INTRODUCTION = 105;

protected:
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CGameFrame* m_pGameFrame;
};
