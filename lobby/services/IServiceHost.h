#pragma once
// What the lobby's service windows ask of the main window, which
// implements it.

#include "platform/win32/WinTypes.h"

class CDlgSociety;
class CWnd;
class ILogoItemControl;

// Posted or sent to the main window; wParam: the address of an INT64 of
// silver to add to the own user.
constexpr UINT WM_ADD_USER_SILVER = 0xDAC;

class IServiceHost {
public:
  // The main window's side, or null while there is no main window.
  static IServiceHost* GetInstance();
  // The main window while it is open, else null: it takes the notices the
  // service windows send (WM_SHOW_MATCH_MANUALS, WM_ADD_USER_SILVER ...).
  static CWnd* GetOpenHostWindow() {
    IServiceHost* host = GetInstance();
    return host != nullptr ? host->GetHostWindow() : nullptr;
  }

  // Null while the window is not open.
  virtual CWnd* GetHostWindow() = 0;
  virtual ILogoItemControl* GetLogoItemControl() const = 0;
  // The society window, whose list of societies the match manager offers.
  virtual CDlgSociety& GetDlgSociety() = 0;

protected:
  ~IServiceHost() = default;
};
