#pragma once
// The application object in the MFC manner: one per process, constructed
// statically; AfxWinMain runs InitInstance, the message pump and
// ExitInstance.

#include "platform/mfc/CWnd.h"

class CWinApp {
public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_exitCode; }
  // The pump: every message passes PreTranslateMessage first. Returns
  // ExitInstance's code once WM_QUIT arrives.
  virtual int Run();
  // Offers the message to its window and that window's parents, then to
  // the main window; true when one of them took it.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // The program profile (see platform/win32/WinProfile.h).
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultText = nullptr);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPCTSTR m_pszAppName = nullptr;

  // After a termination signal: closes the main window as WM_CLOSE does,
  // with every question it asks answered by its default button, and
  // destroys it should it stay.
  void CloseMainWindowAtOnce();

protected:
  int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// InitInstance, then Run, or ExitInstance alone when InitInstance fails.
int AfxWinMain();
