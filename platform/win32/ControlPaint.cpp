/*
 * Opens painting and selects the font, the theme's default when given null, then undoes both in
 * reverse order.
 */
#include "platform/win32/ControlPaint.h"

#include "platform/win32/ControlTheme.h"

ControlPaint::ControlPaint(HWND hwnd, HFONT font) : m_hwnd(hwnd) {
  BeginPaint(hwnd, &m_paint);
  GetClientRect(hwnd, &m_client);
  m_oldFont = SelectObject(m_paint.hdc, font ? font : ControlTheme::DefaultFont());
}

ControlPaint::~ControlPaint() {
  SelectObject(m_paint.hdc, m_oldFont);
  EndPaint(m_hwnd, &m_paint);
}
