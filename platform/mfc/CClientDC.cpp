/*
 * Takes a window's DC on construction and releases it on destruction.
 */
#include "platform/mfc/CClientDC.h"

// A null wnd asks GetDC for the DC of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  if (HDC dc = Detach()) ::ReleaseDC(m_hWnd, dc);
}
