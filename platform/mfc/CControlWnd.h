#pragma once
// Base of the control wrappers: creates a control of a registered class,
// takes over one made elsewhere (SubclassWindow), and hands the
// notifications that the control reflects to itself (WM_REFLECT) to
// OnChildNotify, so a derived control handles its own WM_NOTIFY,
// WM_DRAWITEM and WM_MEASUREITEM.

#include "platform/mfc/CWnd.h"

class CControlWnd : public CWnd {
public:
  // Takes over a live control window; its own procedure keeps running
  // under this object's handlers.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  // A notification of this control on its way to the parent. TRUE keeps it
  // from the parent, with *result as the answer.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // InitViewControls, then CreateEx with the class.
  BOOL CreateControl(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                     DWORD exStyle = 0);
  // Sends a notification on to the parent unchanged.
  LRESULT ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
  WNDPROC m_original = nullptr;  // the control's procedure when subclassed
};
