#pragma once
// The application's message box: owned by the main window, titled with the
// application's name.

#include "platform/win32/WinDialog.h"

int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
