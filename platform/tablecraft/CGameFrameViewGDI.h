#pragma once
// The base of a game's view: a child window of the frame that forwards
// commands to the engine and repaints on request.

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CGameFrame;
class IClientUserItem;

class CGameFrameViewGDI : public CWnd {
public:
  explicit CGameFrameViewGDI(CGameFrame* frame);
  ~CGameFrameViewGDI() override;

  // Delivered at once to the engine's window.
  LRESULT SendEngineMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void InvalidGameView(int x, int y, int width, int height);
  IClientUserItem* GetClientUserItem(WORD chair) const;
  // The level texts of the room's level parser; empty without one.
  CString GetUserLevelText(IClientUserItem* user) const;
  CString GetLevelText(BYTE level) const;

  virtual void ResetGameView() {}
  virtual void RectifyControl(int, int) {}
  virtual bool RealizeWIN7() { return false; }
  // The skin colour changed: the view re-tints its pictures.
  virtual void UpdateSkin() {}

protected:
  CGameFrame* m_pGameFrame;
};
