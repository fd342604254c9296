#pragma once
// Skins the vertical scroll bar of a window (WS_VSCROLL): the bar keeps its
// behaviour and is drawn as a flat track with a rounded thumb and small
// arrows in the skin's colours.

#include "platform/mfc/CScrollBar.h"

class CSkinScrollBar : public CScrollBar {
public:
  // Takes over the window's vertical bar, making it when the window has
  // none yet. False when the window is not live.
  bool InitScroolBar(CWnd* window);
  // The thumb in client coordinates (empty when the bar cannot scroll).
  CRect GetThumbRect() const;

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  static HWND FindVerticalBar(HWND window);
};
