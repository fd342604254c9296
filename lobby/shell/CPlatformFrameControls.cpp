// The main window's own controls: the caption buttons, the list buttons on
// the splitter, the navigation column with their tooltips; maximizing,
// dragging by the caption, the size limits; the tray menu and hot keys.

#include <algorithm>

#include "lobby/base/DeploymentSettings.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/mfc/AfxResource.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/WinResource.h"
#include "platform/win32/WinShell.h"

namespace {

constexpr UINT IDC_SPLITTER = 302;
constexpr UINT IDB_BT_MIN = 151;
constexpr UINT IDB_BT_MAX = 152;
constexpr UINT IDB_BT_RESTORE = 153;
constexpr UINT IDB_BT_SKIN = 150;
constexpr UINT IDB_BT_CLOSE = 137;
constexpr int kCaptionHeight = 30;
constexpr int kMinTrackWidth = 1024;
constexpr int kMinTrackHeight = 754;

struct ButtonLook {
  UINT id;
  UINT bitmap;
  LPCTSTR png;
  LPCTSTR tip;
};

constexpr ButtonLook kNavigationLooks[NAVIGATION_COUNT] = {
    {IDM_WEB_SITE, 0, u"BT_NAVIGATION_0", u"官方网站"},     {CMD_SHOW_SOCIETY, 0, u"BT_NAVIGATION_1", u"社团组织"},
    {IDM_SHOW_RANK_LIST, 0, u"BT_NAVIGATION_2", u"名次排行"}, {IDM_SHOW_MANUAL, 0, u"BT_NAVIGATION_3", u"棋谱资料"},
    {IDM_SHOW_MATCH, 0, u"BT_NAVIGATION_4", u"Kestri赛场"},  {IDM_SHOW_LECTURE, 0, u"BT_NAVIGATION_5", u"名师讲座"},
    {IDM_SHOW_STORE, 0, u"BT_NAVIGATION_6", u"道具商店"},     {IDM_SHOW_PRESENT, 0, u"BT_NAVIGATION_7", u"在线礼包"},
};

} // namespace

CRect CPlatformFrame::WorkArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return CRect(area);
}

void CPlatformFrame::CreateFrameControls() {
  HINSTANCE module = AfxGetResourceHandle();
  const CRect none(0, 0, 0, 0);
  m_SplitterControl.Create(WS_CHILD | WS_VISIBLE, none, this, IDC_SPLITTER);
  m_SplitterControl.SetSplitterEvent(this);
  m_SplitterControl.SetSplitterColor(0.41, 0.59);
  m_SplitterControl.SetSplitterType(CSkinSplitter::kVertical);

  struct Placed {
    CSkinButton& button;
    CWnd* parent;
    ButtonLook look;
  };
  const Placed buttons[] = {
      {m_btMin, this, {IDC_BT_MIN, IDB_BT_MIN, nullptr, u"最小化"}},
      {m_btMax, this, {IDC_BT_MAX, IDB_BT_MAX, nullptr, u"最大化"}},
      {m_btSkin, this, {IDC_SKIN_BUTTON, IDB_BT_SKIN, nullptr, u"界面换肤"}},
      {m_btClose, this, {IDC_BT_CLOSE, IDB_BT_CLOSE, nullptr, u"关闭游戏"}},
      {m_btControl, &m_SplitterControl, {IDC_BT_CONTROL, 0, u"BT_GAME_LIST_HIDE", u"隐藏（显示）游戏列表"}},
      {m_btLockList, this, {IDC_BT_LOCK_LIST, 0, u"BT_LOCK_LIST", nullptr}},
  };
  m_ToolTipCtrl.Create(this);
  m_ToolTipCtrl.Activate(TRUE);
  auto place = [&](CSkinButton& button, CWnd* parent, const ButtonLook& look) {
    button.Create(u"", WS_CHILD | WS_VISIBLE, none, parent, look.id);
    if (look.png != nullptr)
      button.SetButtonImage(look.bitmap, look.png, module, true, false);
    else
      button.SetButtonImage(look.bitmap, module, true, false);
    if (look.tip != nullptr)
      m_ToolTipCtrl.AddTool(&button, look.tip);
  };
  for (const Placed& placed : buttons)
    place(placed.button, placed.parent, placed.look);
  for (int i = 0; i < NAVIGATION_COUNT; ++i)
    place(m_btNavigation[std::size_t(i)], this, kNavigationLooks[i]);
}

void CPlatformFrame::RectifyFrameControls(int cx, const CRect& splitter) {
  if (m_btClose.m_hWnd == nullptr)
    return;
  const UINT move = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE;
  m_btClose.SetWindowPos(nullptr, cx - 30, 0, 0, 0, move);
  m_btMax.SetWindowPos(nullptr, cx - 58, 0, 0, 0, move);
  m_btMin.SetWindowPos(nullptr, cx - 86, 0, 0, 0, move);
  m_btSkin.SetWindowPos(nullptr, cx - 114, 0, 0, 0, move);
  for (int i = 0; i < NAVIGATION_COUNT; ++i) {
    CSkinButton& button = m_btNavigation[std::size_t(i)];
    button.SetWindowPos(nullptr, cx - 50, 60 + i * (button.GetCellSize().cy + 5), 0, 0, move);
  }

  const CSize toggle = m_btControl.GetCellSize();
  m_btControl.SetWindowPos(nullptr, (splitter.Width() - toggle.cx) / 2, (splitter.Height() - toggle.cy) / 2, 0, 0,
                           move);
  // In the list's title strip, its right edge 13 pixels left of the splitter.
  m_btLockList.SetWindowPos(nullptr, splitter.left - 13 - m_btLockList.GetCellSize().cx, m_rcList.top + 4, 0, 0, move);
  m_btLockList.ShowWindow(m_bHideGameList ? SW_HIDE : SW_SHOW);
}

BOOL CPlatformFrame::PreTranslateMessage(MSG* msg) {
  if (m_ToolTipCtrl.m_hWnd != nullptr)
    m_ToolTipCtrl.RelayEvent(msg);
  return CWnd::PreTranslateMessage(msg);
}

bool CPlatformFrame::OnFrameControlCommand(UINT id) {
  switch (id) {
  case IDC_BT_MIN:
    ShowWindow(SW_MINIMIZE);
    return true;
  case IDC_BT_MAX:
    if (m_bMaximize)
      RestoreWindow();
    else
      MaximizeWindow();
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    return true;
  case IDC_SKIN_BUTTON:
    ShowSkinControl();
    return true;
  case IDC_BT_CLOSE:
  case IDM_TRAY_EXIT:
    PostMessage(WM_CLOSE);
    return true;
  case IDC_BT_CONTROL:
    ToggleGameList();
    return true;
  case IDC_BT_LOCK_LIST:
    ToggleListLock();
    return true;
  case IDM_TRAY_WEB_SITE:
    OpenWebSite();
    return true;
  case IDM_RESTORE:
    RestoreFromTray();
    return true;
  default:
    if (id >= IDC_NAVIGATION_FIRST && id < IDC_NAVIGATION_FIRST + NAVIGATION_COUNT) {
      OnNavigation(id);
      return true;
    }
    return false;
  }
}

void CPlatformFrame::OnNavigation(UINT id) {
  switch (id) {
  case IDM_WEB_SITE:
    OpenWebSite();
    return;
  case CMD_SHOW_SOCIETY:
    m_Society.OnCommand();
    return;
  case IDM_SHOW_RANK_LIST:
    m_ServiceWindows.ShowRankList();
    return;
  case IDM_SHOW_MANUAL:
    m_ManualBrowser.Show();
    return;
  default:
    break;
  }
  // The rest are the current room's; without one the user is told why nothing opens.
  CServerViewItem* room = m_Rooms.Current();
  if (room == nullptr) {
    ShowNotice(u"请先进入一个游戏房间，再使用这项功能。", nullptr, MB_ICONINFORMATION, 0);
    return;
  }
  switch (id) {
  case IDM_SHOW_MATCH:
  case IDM_SHOW_LECTURE:
    ActiveServerViewItem(room);
    room->SendMessage(WM_COMMAND, id == IDM_SHOW_MATCH ? IDC_MATCH_PAGE : IDC_LECTURE_PAGE, 0);
    return;
  case IDM_SHOW_STORE:
    room->ShowPropertyStore(TRUE);
    return;
  case IDM_SHOW_PRESENT:
    room->ShowOnlinePresent();
    return;
  default:
    return;
  }
}

void CPlatformFrame::OpenWebSite() {
  ShellExecuteW(nullptr, u"open", GetSiteRoot(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CPlatformFrame::MaximizeWindow() {
  GetWindowRect(&m_rcNormalSize);
  m_bMaximize = 1;
  m_btMax.SetButtonImage(IDB_BT_RESTORE, AfxGetResourceHandle(), true, false);
  const CRect area = WorkArea();
  SetWindowPos(nullptr, area.left - 2, area.top - 2, area.Width() + 4, area.Height() + 4,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlatformFrame::RestoreWindow() {
  m_bMaximize = 0;
  m_btMax.SetButtonImage(IDB_BT_MAX, AfxGetResourceHandle(), true, false);
  SetWindowPos(nullptr, m_rcNormalSize.left, m_rcNormalSize.top, m_rcNormalSize.Width(), m_rcNormalSize.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlatformFrame::ToggleGameList() {
  m_bHideGameList = m_bHideGameList ? 0 : 1;
  // Shown again at its lower bound.
  m_bRectify = 0;
  m_btControl.SetButtonImage(0, m_bHideGameList ? u"BT_GAME_LIST_SHOW" : u"BT_GAME_LIST_HIDE",
                             AfxGetResourceHandle(), true, false);
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
}

void CPlatformFrame::ToggleListLock() {
  m_bLockGameList = m_bLockGameList ? 0 : 1;
  m_btLockList.SetButtonImage(0, m_bLockGameList ? u"BT_UNLOCK_LIST" : u"BT_LOCK_LIST", AfxGetResourceHandle(),
                              true, false);
}

void CPlatformFrame::OnSplitterEvent(UINT, INT x, INT) {
  if (m_bHideGameList) {
    m_bHideGameList = 0;
    m_btControl.SetButtonImage(0, u"BT_GAME_LIST_HIDE", AfxGetResourceHandle(), true, false);
  }
  m_bRectify = 1;
  m_nSplitterX = x;
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
}

void CPlatformFrame::OnGetMinMaxInfo(MINMAXINFO* info) const {
  const CRect area = WorkArea();
  info->ptMinTrackSize.x = std::min(kMinTrackWidth, area.Width());
  info->ptMinTrackSize.y = std::min(kMinTrackHeight, area.Height());
}

void CPlatformFrame::OnSettingChange() {
  // The client area covers the work area exactly.
  const CRect area = WorkArea();
  SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlatformFrame::OnLButtonDown(UINT flags, CPoint point) {
  if (point.y < kCaptionHeight && !IsZoomed()) {
    m_WindowDrag.Begin(*this, point);
    return;
  }
  CWnd::OnLButtonDown(flags, point);
}

void CPlatformFrame::OnMouseMove(UINT flags, CPoint point) {
  if (!m_WindowDrag.Move(*this, point))
    CWnd::OnMouseMove(flags, point);
}

void CPlatformFrame::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_WindowDrag.End())
    CWnd::OnLButtonUp(flags, point);
}

void CPlatformFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (point.y < kCaptionHeight) {
    m_WindowDrag.End();
    OnFrameControlCommand(IDC_BT_MAX);
    return;
  }
  CWnd::OnLButtonDblClk(flags, point);
}

void CPlatformFrame::RestoreFromTray() {
  ShowWindow(SW_RESTORE);
  ShowWindow(SW_SHOW);
  SetActiveWindow();
  BringWindowToTop();
  SetForegroundWindow();
}

LRESULT CPlatformFrame::OnHotKey(int id) {
  if (id == IDHK_WHISPER) {
    ShowWhisperItem();
    return 0;
  }
  if (id != IDHK_BOSS || !m_bLogonFinished)
    return 0;
  // The boss key hides the lobby and shows it again.
  if (IsWindowVisible()) {
    ShowWindow(SW_MINIMIZE);
    ShowWindow(SW_HIDE);
    m_Tray.Hide();
  } else {
    RestoreFromTray();
    m_Tray.ChangeIcon(IDI_TRAY_PLATFORM, true);
  }
  return 0;
}
