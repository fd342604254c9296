/*
 * Drops WM_CHAR codes from 128 up before CSkinEdit sees them.
 */
#include "lobby/shell/CPasswordEdit.h"

LRESULT CPasswordEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam >= 128) return 0;
  return CSkinEdit::WindowProc(message, wParam, lParam);
}
