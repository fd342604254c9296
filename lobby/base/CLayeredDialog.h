#pragma once
// A dialog cut to a region inside its picture, whose edge outside the
// region shows in a layered pop-up that is shown, hidden and moved with the
// dialog.

#include "platform/frameloom/CSkinLayered.h"
#include "platform/mfc/CDialog.h"

class CLayeredDialog : public CDialog {
protected:
  explicit CLayeredDialog(UINT templateId) : CDialog(templateId) {}

  // Cuts the window to `region` and has the pop-up show `picture` at full
  // opacity outside `clearArea`, both with corners curved by `round`
  // (window coordinates).
  void InitLayeredEdge(Gdiplus::Image* picture, const CRect& region, const CRect& clearArea, CPoint round);

  void OnShowWindow(BOOL show, UINT status) override;
  void OnMove(int x, int y) override;
  void OnSize(UINT type, int cx, int cy) override;

private:
  CSkinLayered m_SkinLayered;
};
