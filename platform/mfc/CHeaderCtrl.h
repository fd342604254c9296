#pragma once
// The header control in the MFC manner. Owner-drawn items (HDF_OWNERDRAW)
// come to DrawItem; the base passes them on to the parent.

#include "platform/mfc/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CHeaderCtrl : public CWnd {
public:

  int GetItemCount() const { return int(SendMessage(HDM_GETITEMCOUNT)); }
  int InsertItem(int index, HDITEM* item) { return int(SendMessage(HDM_INSERTITEMW, WPARAM(index), LPARAM(item))); }
  BOOL DeleteItem(int index) { return BOOL(SendMessage(HDM_DELETEITEM, WPARAM(index))); }
  BOOL GetItem(int index, HDITEM* item) const { return BOOL(SendMessage(HDM_GETITEMW, WPARAM(index), LPARAM(item))); }
  BOOL SetItem(int index, HDITEM* item) { return BOOL(SendMessage(HDM_SETITEMW, WPARAM(index), LPARAM(item))); }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return BOOL(SendMessage(HDM_GETITEMRECT, WPARAM(index), LPARAM(rect)));
  }
  int HitTest(HDHITTESTINFO* info) { return int(SendMessage(HDM_HITTEST, 0, LPARAM(info))); }

  virtual void DrawItem(LPDRAWITEMSTRUCT draw);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
