#pragma once
// A device context on a whole window (here the same as its client area).

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

class CWindowDC : public CDC {
public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

protected:
  HWND m_hWnd;
};
