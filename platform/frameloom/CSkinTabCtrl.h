#pragma once
// A tab control drawn by the skin: a row of tabs over a framed page, the
// chosen tab joined to the page. With an item size every tab has that size
// (hit tests and item rectangles follow it); without one, tabs fit their
// texts as in the plain control.

#include "platform/mfc/CTabCtrl.h"

class CSkinTabCtrl : public CTabCtrl {
public:
  void SetItemSize(CSize size);
  CSize GetItemSize() const { return m_itemSize; }
  // Colours of the chosen tab and page, and of the frame; CLR_INVALID
  // takes the skin's.
  void SetTabCtrlColor(COLORREF back, COLORREF border);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;

private:
  bool FixedSize() const { return m_itemSize.cx > 0 && m_itemSize.cy > 0; }
  CRect TabRect(int index) const;
  int TabAt(CPoint point) const;
  // TCN_SELCHANGING (which the parent may refuse), then TCN_SELCHANGE.
  void Choose(int index);
  COLORREF BackColor() const;
  COLORREF BorderColor() const;

  CSize m_itemSize{0, 0};
  COLORREF m_back = CLR_INVALID;
  COLORREF m_border = CLR_INVALID;
};
