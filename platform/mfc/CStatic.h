/*
 * Wraps a static control whose owner drawing is a virtual hook: OnChildNotify receives the
 * parent's notification and calls DrawItem, so derived classes override only DrawItem.
 */
#pragma once
// A static control in the MFC manner.

#include "platform/mfc/CWnd.h"
#include "platform/win32/WinControls.h"

class CStatic : public CWnd {
public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE)); }
  virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
