#pragma once
// The tooltip control in the MFC manner: a popup owned by the window given
// to Create; tools are windows or rectangles of windows.

#include "platform/mfc/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CToolTipCtrl : public CWnd {
public:
  BOOL Create(CWnd* parent, DWORD style = 0);

  // A rectangle of window (an empty rectangle: its whole client area).
  BOOL AddTool(CWnd* window, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
  void DelTool(CWnd* window, UINT_PTR id = 0);
  void UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR id = 0);
  CString GetText(CWnd* window, UINT_PTR id = 0) const;
  int GetToolCount() const { return int(SendMessage(TTM_GETTOOLCOUNT)); }
  // Give the tooltip the mouse messages of the tools' windows.
  void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, WPARAM(activate)); }
  void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, LPARAM(delay)); }
  void SetDelayTime(DWORD which, int delay) { SendMessage(TTM_SETDELAYTIME, WPARAM(which), LPARAM(delay)); }
  int SetMaxTipWidth(int width) { return int(SendMessage(TTM_SETMAXTIPWIDTH, 0, LPARAM(width))); }

private:
  TOOLINFO Info(CWnd* window, UINT_PTR id) const;
};
