#pragma once
// A tab control drawn by the skin: a row of tabs over a framed page, the
// chosen tab joined to the page. With an item size every tab has that size;
// without one, tabs fit their texts. Places, hit tests and scrolling are the
// plain control's.

#include "platform/mfc/CTabCtrl.h"

class CSkinTabCtrl : public CTabCtrl {
public:
  void SetItemSize(CSize size);
  // Colours of the chosen tab and page, and of the frame; CLR_INVALID
  // takes the skin's.
  void SetTabCtrlColor(COLORREF back, COLORREF border);

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  CRect TabRect(int index) const;
  COLORREF BackColor() const;
  COLORREF BorderColor() const;

  CSize m_itemSize{0, 0};
  COLORREF m_back = CLR_INVALID;
  COLORREF m_border = CLR_INVALID;
};
