#pragma once
// A window that shows a web page. On an X display the page is rendered by
// the program's web process in X windows inside the pane, which follow the
// pane's place, size and visibility at every turn of the loop; while a page
// loads, the pane draws itself (white by default). Without an X display, or
// while the web process is missing, the pane shows the page's address and
// opens it in the user's browser when clicked (only http:// and https://
// addresses). A page that has not answered within LOAD_LIMIT_MS gets an
// error page. Pages get the context menu and the external object that the
// control site of the program's control-site manager gives.

#include <memory>

#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/webview/WebPaneState.h"
#include "platform/webview/WebProcessLink.h"
#include "platform/webview/X11PaneWindow.h"

class COleControlSite;
struct IDocHostUIHandler;

class CWebPane : public CWnd, private IWebProcessSink {
public:
  static constexpr UINT LOAD_LIMIT_MS = 20000;
  static constexpr UINT_PTR IDT_LOAD_LIMIT = 0x5701;

  CWebPane();
  ~CWebPane() override;

  BOOL CreatePane(CWnd* parent, UINT id, DWORD style);
  void Navigate(LPCTSTR url);
  // Hides the page's scroll bars (true) or lets them show.
  void HideScroll(bool hide);
  const CString& GetBrowseAddress() const { return m_strBrowseAddress; }
  WebPaneStatus GetStatus() const { return m_State.Status(); }
  // Hands the address to the browser; false when it is not a web address.
  bool OpenInBrowser() const;

  // Places every pane's page where its pane is now; the loop runs it once
  // a turn, after presenting.
  static void FollowPanes();
  // The page's rectangle and the part of it that the pane's parents, up to
  // its top-level window, leave visible; in screen coordinates.
  void GetPageRects(CRect& page, CRect& visible);

protected:
  // Where the page goes, in client coordinates (the client area).
  virtual void GetBrowserRect(CRect& rect);
  // Draws the pane while its page loads (white).
  virtual void DrawLoading(CDC& dc, const CRect& client);
  // Draws the address for the user to open, with the reason.
  virtual void DrawAddress(CDC& dc, const CRect& client);
  // The pane's look changed (loading, shown, no process).
  virtual void OnStatusChanged() {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

private:
  // The reason and the address the pane shows where the page cannot be.
  struct AddressLines {
    CString reason;
    CRect reasonRect;
    CString address;
    CRect addressRect;
  };
  AddressLines GetAddressLines(const CRect& client) const;
  bool ShowsAddress() const;
  void OnWebMessage(const WebMessage& message) override;
  void OnWebProcessStarted() override;
  void OnWebProcessGone() override;
  bool Embeds() const;
  void Follow();
  void Deliver(WebPaneStatus before);
  void ReleaseHost();
  void ConnectSite();

  CString m_strBrowseAddress;
  WebPaneState m_State;
  X11PaneWindow m_Embedding;
  HWND m_hHost = nullptr;             // the window the X windows are in
  void* m_pHostPresenter = nullptr;   // its display window then
  std::unique_ptr<COleControlSite> m_pSite;
  IDocHostUIHandler* m_pHostUI = nullptr;
  bool m_bStartFailed = false;
  bool m_bTiming = false;
};
