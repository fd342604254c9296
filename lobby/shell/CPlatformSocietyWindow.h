#pragma once
// The main window's society window: made hidden after logon, shown by the
// society command and the society messages, emptied on account switching.

#include <memory>

#include "platform/win32/WinTypes.h"

class CDlgSociety;

class CPlatformSocietyWindow {
public:
  // The window, made on first use.
  CDlgSociety& Dialog();
  // After logon: made hidden, with the own society and the society list.
  void OnLogon();
  // The society command: the window with the own society's page.
  void OnCommand();
  // WM_SHOW_SOCIETY_INFO: the window with the society of that id.
  LRESULT OnShowSocietyInfo(const DWORD* societyID);
  // Nothing of the last account stays in the window.
  void OnSwitchAccount();
  // The society messages that the lobby services define; false for others.
  bool OnMessage(UINT message, LRESULT& result);

private:
  void Show();

  struct SocietyDeleter {
    void operator()(CDlgSociety* dialog) const;
  };
  std::unique_ptr<CDlgSociety, SocietyDeleter> m_pDialog;
};
