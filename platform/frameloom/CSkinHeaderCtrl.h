#pragma once
// The header of a skinned list: painted in the skin's header colour with a
// divider line between columns and an arrow on the sorted column. The first
// "lock count" columns cannot be resized by dragging their dividers.

#include "platform/mfc/CHeaderCtrl.h"

class CSkinHeaderCtrl : public CHeaderCtrl {
public:
  void SetLockCount(UINT count) { m_lockCount = count; }
  UINT GetLockCount() const { return m_lockCount; }
  // Kept for the list's callers; the stand-in list lays its header out
  // from the font, so the value is not applied to the window's height.
  void SetItemHeight(UINT height) { m_itemHeight = height; }
  UINT GetItemHeight() const { return m_itemHeight; }
  // The column shown with a sort arrow (-1: none).
  void SetSortArrow(int column, bool ascending);
  int GetSortColumn() const { return m_sortColumn; }

protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
  // Whether the point lies on the divider of a locked column.
  bool OnLockedDivider(CPoint point);

  UINT m_lockCount = 0;
  UINT m_itemHeight = 0;
  int m_sortColumn = -1;
  bool m_ascending = true;
};
