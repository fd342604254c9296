#pragma once
// The device context of one WM_PAINT: BeginPaint on construction, EndPaint
// on destruction.

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

protected:
  HWND m_hWnd;
};
