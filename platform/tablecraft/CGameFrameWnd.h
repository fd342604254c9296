#pragma once
// The top-level window of one game frame. Its timer drives the frame's
// game clock.

#include "platform/mfc/CWnd.h"

class CGameFrame;

class CGameFrameWnd : public CWnd {
public:
  explicit CGameFrameWnd(CGameFrame* frame) : m_pGameFrame(frame) {}

protected:
  void OnTimer(UINT_PTR id) override;

private:
  CGameFrame* m_pGameFrame;
};
