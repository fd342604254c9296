/*
 * Lays a web page, run by a separate web process, over a pane's area, or paints its address as
 * clickable text when the page can't be shown. CreatePane registers the pane, after which
 * FollowPanes calls Follow to keep the embedded X window in place, and WebProcessLink delivers
 * messages and process starts and exits. These events change m_State and then call Deliver with
 * the status from before, which sends queued messages, runs the load timer and repaints on a
 * change. OnDestroy closes the view, releases the host window and unregisters the pane.
 */
#include "platform/webview/CWebPane.h"

#include <algorithm>
#include <set>

#include "platform/com/IDocHostUIHandler.h"
#include "platform/com/OleAuto.h"
#include "platform/mfc/COccManager.h"
#include "platform/mfc/COleControlSite.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/Display.h"
#include "platform/win32/Utf.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowManager.h"
#include "platform/win32/WinShell.h"

namespace {

// Registered panes, as plain pointers: CreatePane inserts, and both OnDestroy and the destructor
// erase, so no entry outlives its pane.
std::set<CWebPane*>& Panes() {
  static std::set<CWebPane*> panes;
  return panes;
}

std::string Utf8(const CString& text) { return Utf8FromUtf16(std::u16string_view(text.GetString())); }

// What the external object answers for a name read as a property.
std::optional<std::string> AskExternal(IDocHostUIHandler* host, const std::string& name) {
  IDispatch* external = nullptr;
  if (host == nullptr || host->GetExternal(&external) != S_OK || external == nullptr) return std::nullopt;
  std::u16string wide = Utf16FromUtf8(name);
  LPWSTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  std::optional<std::string> answer;
  if (external->GetIDsOfNames(IID_NULL, names, 1, 0, &id) == S_OK) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    external->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    // Only a string result counts as an answer. SysStringLen takes the length from the BSTR
    // itself, and the text is copied before VariantClear frees it.
    if (result.vt == VT_BSTR && result.bstrVal != nullptr)
      answer = Utf8FromUtf16(std::u16string_view(result.bstrVal, SysStringLen(result.bstrVal)));
    VariantClear(&result);
  }
  // GetExternal handed over a reference, which is given back here on both the found and not-found
  // paths.
  external->Release();
  return answer;
}

}  // namespace

CWebPane::CWebPane() : m_State(WebProcessLink::Instance().NewViewId()) {}

CWebPane::~CWebPane() {
  Panes().erase(this);
  WebProcessLink::Instance().Detach(m_State.Id());
}

BOOL CWebPane::CreatePane(CWnd* parent, UINT id, DWORD style) {
  if (!CWnd::Create(nullptr, nullptr, style, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  ConnectSite();
  if (Embeds()) {
    // The static initialiser runs once, so the first embedding pane installs the hook and later
    // ones share it.
    static const bool hooked = (SetPresentHook(&CWebPane::FollowPanes), true);
    (void)hooked;
    Panes().insert(this);
    WebProcessLink::Instance().Attach(m_State.Id(), this);
  }
  return TRUE;
}

void CWebPane::ConnectSite() {
  COccManager* manager = AfxGetOccManager();
  // Without a control manager there is no site, so the external object and menu settings stay as
  // m_State has them.
  if (manager == nullptr) return;
  m_pSite.reset(manager->CreateSite(nullptr));
  void* handler = nullptr;
  if (m_pSite && m_pSite->ExternalQueryInterface(IID_IDocHostUIHandler, &handler) == S_OK) {
    m_pHostUI = static_cast<IDocHostUIHandler*>(handler);
    m_pHostUI->Release();  // the site lives as long as the pane
  }
  // A host that handles the context menu itself shows none.
  m_State.SetMenuAllowed(m_pHostUI == nullptr || m_pHostUI->ShowContextMenu(0, nullptr, nullptr, nullptr) != S_OK);
  m_State.SetExternal([this](const std::string& name) { return AskExternal(m_pHostUI, name); });
}

bool CWebPane::Embeds() const { return Display::Instance().OnX11(); }

void CWebPane::Navigate(LPCTSTR url) {
  // Stored even when it can't be loaded, because the address text and OpenInBrowser use it.
  m_strBrowseAddress = url != nullptr ? url : u"";
  const WebPaneStatus before = m_State.Status();
  if (m_hWnd != nullptr && Embeds() && IsWebAddress(m_strBrowseAddress)) {
    // The next navigation starts a missing web process again.
    m_bStartFailed = !WebProcessLink::Instance().Start();
    if (!m_bStartFailed) m_State.Navigate(Utf8(m_strBrowseAddress));
  }
  Deliver(before);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CWebPane::HideScroll(bool hide) {
  m_State.SetScrollShown(!hide);
  // The status is read after the change, so Deliver sends what was queued without treating this as
  // a status change.
  Deliver(m_State.Status());
}

bool CWebPane::OpenInBrowser() const {
  if (!IsWebAddress(m_strBrowseAddress)) return false;
  // ShellExecute reports success with a value above 32.
  return reinterpret_cast<INT_PTR>(
             ShellExecuteW(m_hWnd, u"open", m_strBrowseAddress, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

void CWebPane::FollowPanes() {
  // Iterates over a copy, since Follow can reach OnStatusChanged, which may add or remove panes;
  // the lookup below skips those that have gone meanwhile.
  const std::set<CWebPane*> panes = Panes();
  for (CWebPane* pane : panes) {
    if (Panes().count(pane) != 0) pane->Follow();
  }
}

namespace {

// The window the page's X windows go in: the pane's top-level window, or a
// layered window of its own above it over the whole page (a layered window
// shows copies of the windows beneath it, which hold no X windows of
// others), unless that one is cut to its shape.
HWND PageHost(HWND topHandle, const CRect& page) {
  HWND host = topHandle;
  for (Window* w : WindowManager::Instance().TopLevels()) {
    if (!w->visible || w->presenter == nullptr || w->owner != topHandle) continue;
    if ((::GetWindowLongPtr(w->handle, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) continue;
    CRect area;
    ::GetWindowRect(w->handle, &area);
    CRect common;
    common.IntersectRect(&area, &page);
    // Equality means the window covers the whole page, not just part of it. If several qualify,
    // the last one in the list wins.
    if (common == page && !X11PaneWindow::IsShaped(static_cast<SDL_Window*>(w->presenter))) host = w->handle;
  }
  return host;
}

}  // namespace

// Both results are in screen coordinates. The page keeps its full size while visible is cut by
// each parent's client area: a page 600 high in a parent showing 400 stays 600, with visible 400
// high.
void CWebPane::GetPageRects(CRect& page, CRect& visible) {
  GetBrowserRect(page);
  ClientToScreen(&page);
  visible = page;
  // A top-level window's parent is its owner, which does not cut it.
  const HWND topHandle = ::GetAncestor(m_hWnd, GA_ROOT);
  for (HWND child = m_hWnd; child != topHandle;) {
    const HWND parent = ::GetParent(child);
    if (parent == nullptr) break;
    child = parent;
    CRect area;
    ::GetClientRect(parent, &area);
    POINT origin{0, 0};
    ::ClientToScreen(parent, &origin);
    area.OffsetRect(origin.x, origin.y);
    visible.IntersectRect(&visible, &area);
  }
}

void CWebPane::Follow() {
  if (m_hWnd == nullptr) return;
  HWND topHandle = ::GetAncestor(m_hWnd, GA_ROOT);
  Window* top = WindowManager::Instance().Get(topHandle);
  CRect page;
  CRect clip;
  GetPageRects(page, clip);
  const HWND hostHandle = top != nullptr ? PageHost(topHandle, page) : nullptr;
  Window* host = WindowManager::Instance().Get(hostHandle);
  // Must come before m_hHost is replaced, as ReleaseHost looks up the old host through it.
  if (hostHandle != m_hHost) ReleaseHost();
  m_hHost = hostHandle;
  m_pHostPresenter = host != nullptr ? host->presenter : nullptr;
  CRect hostRect;
  ::GetWindowRect(hostHandle, &hostRect);
  // From screen to host coordinates: a page at (500, 300) in a host at (450, 260) lands at (50,
  // 40).
  page.OffsetRect(-hostRect.left, -hostRect.top);
  clip.OffsetRect(-hostRect.left, -hostRect.top);
  // Place is still called when this is false, so the position is kept current while the page is
  // hidden.
  const bool shown = IsWindowVisible() && top != nullptr && !top->iconic && m_State.Status() == WebPaneStatus::Shown;
  const bool placed = host != nullptr && m_Embedding.Place(static_cast<SDL_Window*>(host->presenter), clip.left, clip.top,
                                                            clip.right, clip.bottom, page.left, page.top, page.Width(),
                                                            page.Height(), shown);
  const WebPaneStatus before = m_State.Status();
  // A host of 0 tells the state there is no window to put the page in.
  m_State.SetHost(placed ? m_Embedding.Inner() : 0, page.Width(), page.Height());
  Deliver(before);
}

void CWebPane::ReleaseHost() {
  // The windows go with their host window; they are destroyed only while it is there.
  const Window* host = WindowManager::Instance().Get(m_hHost);
  // The presenter is compared as well as the handle, because the host may have got a different one
  // since the page was placed; then the old windows are only forgotten.
  if (host != nullptr && host->presenter != nullptr && host->presenter == m_pHostPresenter)
    m_Embedding.Destroy();
  else
    m_Embedding.Forget();
  m_hHost = nullptr;
  m_pHostPresenter = nullptr;
}

// Carries out what a change of m_State left to do; callers pass the status read before that
// change. Messages and opened addresses are handled even without a window, while the timer and
// repaint need one.
void CWebPane::Deliver(WebPaneStatus before) {
  WebProcessLink& link = WebProcessLink::Instance();
  for (const WebMessage& message : m_State.TakeOutgoing()) link.Send(message);
  for (const std::string& address : m_State.TakeOpened()) {
    const CString url(address.c_str());
    if (IsWebAddress(url)) ShellExecuteW(m_hWnd, u"open", url, nullptr, nullptr, SW_SHOWNORMAL);
  }
  const WebPaneStatus now = m_State.Status();
  if (m_hWnd == nullptr) return;
  const bool loading = now == WebPaneStatus::Loading && m_State.HasView();
  // m_bTiming keeps later calls from restarting the timer, so the limit runs from the start of
  // loading and not from the latest message.
  if (loading && !m_bTiming) SetTimer(IDT_LOAD_LIMIT, LOAD_LIMIT_MS, nullptr);
  if (!loading && m_bTiming) KillTimer(IDT_LOAD_LIMIT);
  m_bTiming = loading;
  if (now != before) {
    // The page's window lies over the pane, so it is hidden before the pane repaints itself.
    if (now != WebPaneStatus::Shown) m_Embedding.Hide();
    Invalidate(TRUE);
    OnStatusChanged();
  }
}

void CWebPane::OnWebMessage(const WebMessage& message) {
  const WebPaneStatus before = m_State.Status();
  m_State.Receive(message);
  Deliver(before);
}

void CWebPane::OnWebProcessStarted() {
  const WebPaneStatus before = m_State.Status();
  m_State.ProcessStarted();
  Deliver(before);
}

void CWebPane::OnWebProcessGone() {
  const WebPaneStatus before = m_State.Status();
  m_State.ProcessGone();
  Deliver(before);
}

void CWebPane::OnTimer(UINT_PTR id) {
  if (id != IDT_LOAD_LIMIT) {
    CWnd::OnTimer(id);
    return;
  }
  // Windows timers repeat, so this one is stopped by hand; m_bTiming is cleared with it so that
  // Deliver can start a new one for a later load.
  KillTimer(IDT_LOAD_LIMIT);
  m_bTiming = false;
  const WebPaneStatus before = m_State.Status();
  m_State.LoadTimedOut();
  Deliver(before);
}

void CWebPane::OnDestroy() {
  // The order matters: Deliver sends what closing queued while the pane is still attached, and
  // ReleaseHost runs before the base class finishes the destruction. Passing the status read after
  // Close avoids a status-change callback from a dying pane.
  m_State.Close();
  Deliver(m_State.Status());
  ReleaseHost();
  Panes().erase(this);
  WebProcessLink::Instance().Detach(m_State.Id());
  CWnd::OnDestroy();
}

void CWebPane::GetBrowserRect(CRect& rect) { GetClientRect(&rect); }

void CWebPane::DrawLoading(CDC& dc, const CRect& client) { dc.FillSolidRect(&client, RGB(255, 255, 255)); }

bool CWebPane::ShowsAddress() const {
  // Three cases: the display is not X11, the last navigation could not start the web process, or
  // the process has gone.
  return !Embeds() || m_bStartFailed || m_State.Status() == WebPaneStatus::NoProcess;
}

// Shared by DrawAddress and the probe in WindowProc, so the reported rectangles match the painted
// ones.
CWebPane::AddressLines CWebPane::GetAddressLines(const CRect& client) const {
  AddressLines lines;
  lines.reason = CString(m_bStartFailed || m_State.Status() == WebPaneStatus::NoProcess
                             ? u"网页程序没有运行，点击在浏览器中打开："
                             : u"网页无法嵌入此窗口，点击在浏览器中打开：");
  // A client area of 400 by 300 gives the reason (20, 24) to (380, 48) and the address, 28 lower,
  // (20, 52) to (380, 76).
  lines.reasonRect = CRect(client.left + 20, client.top + 24, client.right - 20, client.top + 48);
  lines.address = m_strBrowseAddress.IsEmpty() ? CString(u"（未设置网站地址）") : m_strBrowseAddress;
  lines.addressRect = lines.reasonRect;
  lines.addressRect.OffsetRect(0, 28);
  return lines;
}

void CWebPane::DrawAddress(CDC& dc, const CRect& client) {
  dc.FillSolidRect(&client, RGB(246, 241, 228));
  dc.FillSolidRect(client.left, client.top, client.Width(), 1, RGB(180, 160, 120));
  dc.SetBkMode(TRANSPARENT);
  AddressLines lines = GetAddressLines(client);
  dc.SetTextColor(RGB(40, 40, 40));
  dc.DrawText(lines.reason, &lines.reasonRect, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc.SetTextColor(RGB(20, 60, 160));
  dc.DrawText(lines.address, &lines.addressRect, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

LRESULT CWebPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CWnd::WindowProc(message, wParam, lParam);
  auto& rows = *reinterpret_cast<ProbeRows*>(lParam);
  // With no address text on display the probe gets no rows, though the message still counts as
  // handled.
  if (!ShowsAddress()) return TRUE;
  CRect client;
  GetClientRect(&client);
  AddressLines lines = GetAddressLines(client);
  // The probe takes screen coordinates, while the lines were laid out in client ones.
  ClientToScreen(&lines.reasonRect);
  ClientToScreen(&lines.addressRect);
  rows.push_back({u"text", ProbeRect(lines.reasonRect), lines.reason.GetString()});
  // The address is the page's, not a text of the program's own.
  rows.push_back({u"link", ProbeRect(lines.addressRect), lines.address.GetString()});
  return TRUE;
}

BOOL CWebPane::OnEraseBkgnd(CDC*) { return TRUE; }

void CWebPane::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (ShowsAddress())
    DrawAddress(dc, client);
  else
    DrawLoading(dc, client);
}

void CWebPane::OnLButtonUp(UINT, CPoint) {
  // A click anywhere in the pane counts, not just one on the address line.
  if (ShowsAddress()) OpenInBrowser();
}
