/*
 * Brackets painting between BeginPaint and EndPaint.
 */
#include "platform/mfc/CPaintDC.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  // The handle belongs to EndPaint, so the base must let go of it first.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}
