#pragma once
// A rich edit for message views: read-only lines appended in a colour, on
// the skin's background, scrolled to the newest line.

#include "platform/mfc/CRichEditCtrl.h"

class CSkinRichEdit : public CRichEditCtrl {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Appends text in a colour at the end and scrolls to it.
  bool InsertString(LPCTSTR text, COLORREF color);
  // Removes every line.
  bool CleanScreen();

protected:
  // Read-only and several lines, in the skin's font and background.
  void ApplySkin();
};
