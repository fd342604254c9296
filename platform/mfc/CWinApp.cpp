#include "platform/mfc/CWinApp.h"

#include <cstdio>
#include <string>

#include "platform/mfc/TemporaryWrappers.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/TerminationSignals.h"
#include "platform/win32/WinProfile.h"

namespace {
CWinApp* g_app = nullptr;
bool g_signalled = false;
}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
  SetMessageFilter([this](MSG& msg) { return PreTranslateMessage(&msg) != FALSE; });
  // Temporary wrappers made by FromHandle live until the loop is idle, when
  // no handler can still hold one.
  m_exitCode = RunMessageLoop(DeleteTemporaryWrappers);
  if (g_signalled) CloseMainWindowAtOnce();
  SetMessageFilter(nullptr);
  return ExitInstance();
}

void CWinApp::CloseMainWindowAtOnce() {
  SetAnsweringModalsAtOnce(true);
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->DestroyWindow();
  // Windows destroyed on the way are collected.
  PumpPendingMessages();
  SetAnsweringModalsAtOnce(false);
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    if (wnd == m_pMainWnd) return FALSE;
  }
  return m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->PreTranslateMessage(msg);
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  return ::GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultText) {
  const std::u16string text = ::GetProfileText(section, entry, defaultText);
  return CString(text.c_str(), static_cast<int>(text.size()));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  return ::WriteProfileInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  return ::WriteProfileString(section, entry, value);
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  // Nothing of the program starts where its windows cannot be seen.
  if (std::string display; !Display::Instance().Usable(display)) {
    std::fprintf(stderr, "cannot open display \"%s\"\n", display.c_str());
    return 1;
  }
  // A signal ends the loops, nested ones included, and then the program
  // closes as its main window does.
  WatchTerminationSignals([] {
    g_signalled = true;
    PostQuitMessage(0);
  });
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
