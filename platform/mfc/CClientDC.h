#pragma once
// A device context on a window's client area for drawing outside WM_PAINT.

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

protected:
  HWND m_hWnd;
};
