/*
 * Ties one paint cycle to an object's lifetime, so it belongs on the stack of a WM_PAINT handler
 * and cannot be copied.
 */
#pragma once
// BeginPaint/EndPaint for a control, with its font selected.

#include "platform/win32/WinControls.h"

class ControlPaint {
public:
  ControlPaint(HWND hwnd, HFONT font);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;

  HDC Dc() const { return m_paint.hdc; }
  const RECT& Client() const { return m_client; }

private:
  HWND m_hwnd;
  PAINTSTRUCT m_paint{};
  RECT m_client{};
  HGDIOBJ m_oldFont = nullptr;
};
