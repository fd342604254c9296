#pragma once
// The base of a game's players panel: a child window of the frame.

#include "platform/mfc/CWnd.h"

class CGameFrame;

class CGameFrameUserView : public CWnd {
public:
  explicit CGameFrameUserView(CGameFrame* frame);
  ~CGameFrameUserView() override;

protected:
  CGameFrame* m_pGameFrame;
};
