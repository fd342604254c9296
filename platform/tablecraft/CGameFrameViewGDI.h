#pragma once
// The base of a game's view: a child window of the frame that forwards
// commands to the engine and repaints on request.

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CGameFrame;
class CDC;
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
  // The user's face, 48 x 48 at (x, y): his custom face when the room
  // keeps one, else his system face; the grey variant while he is offline
  // (US_OFFLINE). False without a face component.
  bool DrawUserFacelore(CDC* dc, int x, int y, IClientUserItem* user) const;

  virtual void ResetGameView() {}
  virtual void RectifyControl(int, int) {}
  virtual bool RealizeWIN7() { return false; }
  // The skin colour changed: the view re-tints its pictures.
  virtual void UpdateSkin() {}

protected:
  CGameFrame* m_pGameFrame;
};
