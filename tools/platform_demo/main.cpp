// Opens one window on the platform layer. With --png FILE it paints once,
// writes the window to FILE and exits (headless or not); otherwise it runs
// until the window is closed.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "tools/platform_demo/DemoScene.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"

namespace {

class DemoWnd : public CWnd {
protected:
  void OnPaint() override {
    PAINTSTRUCT paint;
    CDC dc;
    dc.Attach(::BeginPaint(m_hWnd, &paint));
    RECT client;
    GetClientRect(&client);
    DrawDemoScene(&dc, client);
    dc.Detach();
    ::EndPaint(m_hWnd, &paint);
  }

  void PostNcDestroy() override { delete this; }
};

class DemoApp : public CWinApp {
public:
  std::string pngPath;

  BOOL InitInstance() override {
    auto* wnd = new DemoWnd;
    if (!wnd->CreateEx(0, nullptr, u"Kestrimo platform demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                       CRect(100, 100, 740, 580), nullptr, 0)) {
      delete wnd;
      return FALSE;
    }
    m_pMainWnd = wnd;
    if (!pngPath.empty()) {
      wnd->UpdateWindow();
      m_exitCode = WriteWindowPng(wnd->m_hWnd, pngPath) ? 0 : 1;
      wnd->DestroyWindow();
      PumpPendingMessages();
      return FALSE;
    }
    return TRUE;
  }
};

DemoApp g_app;

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0) g_app.pngPath = argv[i + 1];
  }
  return AfxWinMain();
}
