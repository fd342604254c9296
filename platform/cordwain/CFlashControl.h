#pragma once
// The room's animation pane: a child window that a room creates hidden,
// places over its tables and hides again. It plays no animation (the
// program has no player for one), so it stays empty.

#include "platform/cordwain/IFlashControlSink.h"
#include "platform/mfc/CWnd.h"

class CFlashControl : public CWnd {
public:
  // A hidden child on that rectangle, reporting to the sink.
  BOOL CreateControl(CWnd* parent, const CRect& rect, IFlashControlSink* sink);
  // Moves the pane as SetWindowPos does (flags included).
  void SetPosition(int x, int y, int cx, int cy, UINT flags);
  void ShowControl(bool show);
  IFlashControlSink* GetSink() const { return m_pSink; }

protected:
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  IFlashControlSink* m_pSink = nullptr;
};
