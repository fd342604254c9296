/*
 * Builds the lobby window and routes what reaches it. OnCreate makes the children, after which
 * each size change runs OnSize and RectifyControl, which places them from the panes m_Layout
 * computes. WindowProc hands custom messages to the part concerned, while OnCommand tries the
 * frame's own controls before its other commands. Logon and logoff arrive as platform events and
 * switch between this window and the logon window. The hidden and locked states in m_Layout,
 * together with the current room and game frame, are shared by the tab, splitter and navigation
 * handlers.
 */
#include "lobby/shell/CPlatformFrame.h"

#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/AccountUserInformation.h"
#include "lobby/shell/LogonCredentials.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/MissionTicket.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CWinApp.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/WinRoundRegion.h"
#include "sound/Tonevale.h"

CPlatformFrame* CPlatformFrame::m_pPlatformFrame = nullptr;

namespace {

constexpr UINT IDC_PLAZA_VIEW = 149;
constexpr UINT IDC_VIEW_ITEM_CTRL = 310;
constexpr UINT IDC_SERVER_LIST_VIEW = 311;
constexpr UINT IDC_USER_INFO_CTRL = 312;
// The window edge, the client edge and the bordered extended styles.
constexpr DWORD kEdgeStyles = 0x00000100 | WS_EX_CLIENTEDGE | 0x00800000;
constexpr int kTabBarLeft = 10;

} // namespace

int CPlatformFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1)
    return -1;
  m_Layout.LoadPictures();
  ModifyStyle(WS_CAPTION, 0);
  SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, GetExStyle() & ~kEdgeStyles);

  m_Controls.Create(*this, this);
  m_PlazaViewItem.Create(this, IDC_PLAZA_VIEW);
  m_WndViewItemCtrl.Create(this, IDC_VIEW_ITEM_CTRL);
  // The sink is set before the first tab goes in, so the tab bar already has its receiver when
  // tabs exist.
  m_WndViewItemCtrl.SetViewItemEvent(this);
  m_WndViewItemCtrl.InsertViewItem(&m_PlazaViewItem, u"首页", VIEW_ITEM_PLAZA, nullptr);
  m_WndUserInfoCtrl.Create(this, IDC_USER_INFO_CTRL);
  // The tree is prepared before it becomes the data sink. If its window can't be created, the
  // server list data gets no sink here.
  if (m_ServerListView.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_SERVER_LIST_VIEW)) {
    m_ServerListView.InitServerTreeView();
    m_ServerListData.SetServerListDataSink(&m_ServerListView);
  }
  if (CPlatformEvent* events = CPlatformEvent::GetInstance())
    events->RegisterEventWnd(m_hWnd);
  if (CCustomFaceManager* faces = CCustomFaceManager::GetInstance())
    faces->SetDownloadWindow(m_hWnd);

  m_Placement.PlaceFirst();

  // Without an application object or a stored address the string is empty, and the plaza tab is
  // left without a page.
  CString webSite = AfxGetApp() ? AfxGetApp()->GetProfileString(u"Server", u"WebSite", u"") : CString();
  if (!webSite.IsEmpty()) {
    CString plaza;
    plaza.Format(u"%s/plaza", webSite.GetString());
    m_PlazaViewItem.Navigate(plaza);
  }

  // Has to follow m_Controls.Create, because it also changes the picture of the maximize button.
  MaximizeWindow();

  // Posted rather than called, so the logon window opens from the message loop, after OnCreate has
  // returned and the window is complete.
  PostMessage(WM_COMMAND, CMD_SHOW_LOGON, 0);
  m_HotKeys.Register();
  m_Tray.Create();
  SetTimer(IDI_UPDATE_ONLINE, TIME_UPDATE_ONLINE);
  SetTimer(IDI_UPDATE_SOUND, TIME_UPDATE_SOUND);
  return 0;
}

void CPlatformFrame::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
  CRect window;
  // The region is in window coordinates, so it is sized from the window rectangle and not from cx
  // and cy. CreateRoundRectRgn leaves out its right and bottom edges, hence the extra pixel: an
  // 800 by 600 window passes 801 and 601. Windows owns the region after SetWindowRgn, so it must
  // not be deleted here.
  GetWindowRect(&window);
  SetWindowRgn(CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, 4, 4), TRUE);
}

void CPlatformFrame::RectifyControl(int cx, int cy) {
  // A minimized window reports a zero size; the children then keep their last places.
  if (cx == 0 || cy == 0)
    return;
  int panelHeight = 0;
  // The user panel keeps its own height. Before it exists the height stays 0 and the layout
  // reserves nothing for it.
  if (m_WndUserInfoCtrl.GetSafeHwnd()) {
    CRect panel;
    m_WndUserInfoCtrl.GetWindowRect(&panel);
    panelHeight = panel.Height();
  }
  const CPlatformFrameLayout::Panes panes = m_Layout.Arrange(cx, cy, panelHeight);
  const bool listHidden = m_Layout.IsListHidden();
  CSkinSplitter& splitter = m_Controls.Splitter();
  // The drag limits are refreshed only while the list is shown; a hidden list leaves the former
  // range in force.
  if (splitter.m_hWnd != nullptr && !listHidden)
    splitter.SetSplitterRange(panes.splitterLower, panes.splitterUpper);

  // Moving the children in one batch avoids showing them half arranged. The 8 is only a starting
  // capacity, and each DeferWindowPos may return a different handle, so batch must be reassigned
  // every time.
  HDWP batch = BeginDeferWindowPos(8);
  // SWP_NOCOPYBITS discards the old client pixels, so moved children repaint instead of dragging
  // stale contents along.
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
  const UINT visibility = listHidden ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
  if (splitter.m_hWnd != nullptr)
    batch = splitter.DeferWindowPos(batch, nullptr, panes.splitter.left, panes.splitter.top, panes.splitter.Width(),
                                    panes.splitter.Height(), flags);
  // The panel stands directly on the list: with list.top at 200 and a panel 120 high, it covers 80
  // to 200. It is hidden and shown together with the list.
  if (m_WndUserInfoCtrl.GetSafeHwnd())
    batch = m_WndUserInfoCtrl.DeferWindowPos(batch, nullptr, panes.list.left, panes.list.top - panelHeight,
                                             panes.list.Width(), panelHeight, flags | visibility);
  if (m_ServerListView.GetSafeHwnd()) {
    const CRect tree = m_Layout.ListInside(panes.list);
    batch = m_ServerListView.DeferWindowPos(batch, nullptr, tree.left, tree.top, tree.Width(), tree.Height(),
                                            flags | visibility);
  }
  // The tabs stand on the view area, a little right of the splitter.
  if (m_WndViewItemCtrl.GetSafeHwnd()) {
    // The bar is just as wide as its tabs, so three tabs of 100 pixels make it 300 wide, and its
    // bottom edge meets the top of the view area.
    const int tabHeight = m_WndViewItemCtrl.GetItemHeight();
    batch = m_WndViewItemCtrl.DeferWindowPos(
        batch, nullptr, panes.splitter.right + kTabBarLeft, panes.view.top - tabHeight,
        m_WndViewItemCtrl.GetItemWidth() * m_WndViewItemCtrl.GetViewItemCount(), tabHeight, flags);
  }
  EndDeferWindowPos(batch);
  // The active view and the buttons are placed outside the batch, once EndDeferWindowPos has moved
  // the splitter and the list.
  m_WndViewItemCtrl.SetViewItemRect(panes.view.left, panes.view.top, panes.view.Width(), panes.view.Height());
  m_Controls.Place(cx, panes.splitter, panes.list.top, listHidden);
  Invalidate(TRUE);
}

BOOL CPlatformFrame::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The whole background, online total included, is drawn here, which is why a changed total or
  // layout calls Invalidate(TRUE) to force an erase. Returning TRUE tells Windows that no further
  // erasing is needed.
  m_Layout.Paint(dc, client, m_dwAllOnLineCount);
  return TRUE;
}

void CPlatformFrame::OnTimer(UINT_PTR id) {
  switch (id) {
  case IDI_UPDATE_ONLINE: {
    SetOnlineTotal(m_ServerListData.GetOnLineCount());
    return;
  }
  case IDI_UPDATE_SOUND:
    Tonevale::GetInstance()->Update(SVector3{0, 0, 0});
    return;
  case IDI_FLASH_TRAY:
    m_WhisperQueue.Blink();
    return;
  default:
    CWnd::OnTimer(id);
  }
}

// Several messages carry an address in wParam or lParam that is read during the call, so a sender
// must keep that data alive until the message is handled; SendMessage does this naturally.
LRESULT CPlatformFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_PLATFORM_EVENT:
    return OnPlatformEvent(static_cast<WORD>(wParam), static_cast<DWORD>(lParam));
  case WM_CLOSE_GAME_FRAME:
    return m_GameFrames.OnClose(reinterpret_cast<CGameFrame*>(wParam));
  case WM_NEW_MAIL_NOTIFY:
    return OnNewMailNotify();
  case WM_USE_PROPERTY:
    return m_Rooms.OnUseProperty(reinterpret_cast<const WORD*>(wParam), reinterpret_cast<const WORD*>(lParam));
  case WM_SHOW_SOCIETY_INFO:
    return m_Society.OnShowSocietyInfo(reinterpret_cast<const DWORD*>(wParam));
  case WM_DOWNLOAD_CUSTOM_FACE:
    return OnDownloadCustomFace(wParam, lParam);
  case WM_SHOW_COLLOCATE:
    return OnShowCollocate();
  case WM_SHOW_SEARCH_USER:
  case WM_SHOW_SEARCH_USER_ROOM:
    return OnShowSearchUser();
  case WM_PLAZA_ACKNOWLEDGE:
    return 1;
  case WM_SHOW_TREASURE_DIALOG:
    return m_TreasureBox.OnShowTreasure(reinterpret_cast<LPCTSTR>(wParam));
  case WM_UPDATE_USER_TREASURE:
    return m_TreasureBox.OnUpdateUserTreasure(reinterpret_cast<const DWORD*>(wParam));
  case WM_ADD_USER_SILVER:
    // The amount is added to the balance, not stored over it: 500 with an amount of -200 becomes
    // 300. The event is posted afterwards, so its receivers read the new balance. A zero wParam
    // changes nothing, yet the answer is still 1.
    if (CGlobalUserInfo* info = CGlobalUserInfo::GetInstance(); info != nullptr && wParam != 0) {
      info->GetGlobalUserData()->lSilver += *reinterpret_cast<const LONGLONG*>(wParam);
      if (CPlatformEvent* events = CPlatformEvent::GetInstance())
        events->PostPlatformEvent(PLATFORM_EVENT_USER_INFO, 0);
    }
    return 1;
  case WM_ACTIVE_GAME_FRAME:
    return m_GameFrames.OnActivate(reinterpret_cast<CGameFrame*>(wParam));
  case WM_HOTKEY:
    return m_HotKeys.OnHotKey(int(wParam));
  case WM_TRAY_NOTIFY:
    return m_Tray.OnNotify(lParam);
  case WM_GETMINMAXINFO:
    m_Placement.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
    return 0;
  case WM_SETTINGCHANGE:
    m_Placement.OnWorkAreaChange();
    return 0;
  case WM_EDIT_TABLE_PASSWORD:
    return m_Rooms.OnEditTablePassword(reinterpret_cast<const WORD*>(wParam));
  case WM_SHOW_FIND_PASSWORD:
    OnShowFindPassword();
    return 0;
  default:
    // Unclaimed messages are offered to the society window, then to the manual browser, and last
    // to CWnd. The first to claim one supplies the result, so the order matters if two know the
    // same id.
    if (LRESULT result = 0; m_Society.OnMessage(message, result))
      return result;
    if (LRESULT result = 0; m_ManualBrowser.OnMessage(message, wParam, lParam, result))
      return result;
    return CWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CPlatformFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, and menu commands also have a zero high word, so button clicks and tray menu
  // choices both pass through here. Ids that OnFrameControlCommand declines, such as
  // CMD_SHOW_LOGON, go on to the switch below.
  if (HIWORD(wParam) == BN_CLICKED && OnFrameControlCommand(LOWORD(wParam)))
    return TRUE;
  switch (LOWORD(wParam)) {
  case CMD_SHOW_LOGON:
    ShowLogonWindow();
    return TRUE;
  case CMD_CLOSE_GAME_FRAME:
    m_GameFrames.OnCloseCommand(reinterpret_cast<CGameFrame*>(lParam));
    return TRUE;
  case CMD_SWITCH_ACCOUNT:
    // The question appears only when a room would be closed; any answer but yes leaves the session
    // untouched.
    if (m_Rooms.Count() > 0 || m_Rooms.Current() != nullptr)
      if (AskQuestion(u"所有的游戏房间即将关闭，确实要“切换帐号”吗？ ", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    m_Society.OnSwitchAccount();
    ClearLogonCredentials();
    // The next account logs on afresh; the last one's session is not shown again.
    ForgetMissionTickets();
    if (CGlobalUserInfo* info = CGlobalUserInfo::GetInstance())
      info->ResetUserInfoData();
    // Sent last, so that whoever handles the logoff finds the credentials, tickets and user data
    // already cleared. This window's own share of the work is in OnPlatformEvent.
    if (CPlatformEvent* events = CPlatformEvent::GetInstance())
      events->SendPlatformEvent(PLATFORM_EVENT_LOGOFF);
    return TRUE;
  default:
    return CWnd::OnCommand(wParam, lParam);
  }
}

void CPlatformFrame::SetOnlineTotal(DWORD total) {
  // The online timer calls this repeatedly, so an unchanged total returns early and spares a full
  // repaint. Without a window the number is still stored for the first paint.
  if (total == m_dwAllOnLineCount)
    return;
  m_dwAllOnLineCount = total;
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

LRESULT CPlatformFrame::OnNewMailNotify() {
  if (AskQuestion(u"您有未读邮件消息,现在就查看吗?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 1;
  // The own-user panel's mail command.
  if (m_WndUserInfoCtrl.m_hWnd != nullptr)
    m_WndUserInfoCtrl.SendMessage(WM_COMMAND, CWndUserInfoCtrl::IDC_USER_INFO_3, 0);
  else
    m_ServiceWindows.ShowMailBox();
  return 1;
}

int CPlatformFrame::AskQuestion(LPCTSTR text, UINT type) { return CInformation(this).ShowMessageBox(text, type, 0); }

void CPlatformFrame::ShowNotice(LPCTSTR text, LPCTSTR title, UINT type, UINT seconds) {
  // This ShowMessageBox overload takes the title before the text, the reverse of ShowNotice's own
  // parameters. The title may be null, as in OnNavigation.
  CInformation(this).ShowMessageBox(title, text, type, seconds);
}

LRESULT CPlatformFrame::OnPlatformEvent(WORD event, DWORD data) {
  switch (event) {
  case PLATFORM_EVENT_LOGON:
    // Set before the later steps, so a part that asks IsLogonFinished while it starts up gets
    // true.
    m_bLogonFinished = 1;
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    if (m_Layout.IsListHidden())
      ShowGameList(true);
    SaveLogonCredentials();
    OpenAccountUserInformation();
    try {
      Tonevale::GetInstance()->Initialize("Sound\\", "Sound.ini");
    } catch (...) {
      // Without a sound output the lobby stays silent.
    }
    m_Society.OnLogon();
    m_ServiceWindows.OnMailLogon();
    break;
  case PLATFORM_EVENT_LOGOFF:
    // The plaza tab comes forward before the rooms are deleted, so the active tab does not belong
    // to a room that is going away. The logon flag falls only after the rooms are gone.
    m_WndViewItemCtrl.ActiveViewItem(&m_PlazaViewItem);
    m_Rooms.DeleteAll();
    m_bLogonFinished = 0;
    CloseAccountUserInformation();
    ShowWindow(SW_HIDE);
    ShowLogonWindow();
    break;
  case PLATFORM_EVENT_KIND_UPDATED: {
    // One DWORD carries both ids: 0x00050003 means kind 3 and server 5. With server 0 only the
    // kind's version is updated; otherwise the room is entered afterwards, provided the server is
    // still in the list.
    const WORD kind = LOWORD(data), server = HIWORD(data);
    m_ServerListData.UpdateKindVersion(kind);
    if (kind != 0 && server != 0)
      if (CGameServerItem* item = m_ServerListData.SearchGameServer(server))
        m_Rooms.Enter(item);
    break;
  }
  case PLATFORM_EVENT_SKIN:
    m_GameFrames.UpdateSkin();
    CPlatformSkinColour::RepaintAll();
    break;
  default:
    break;
  }
  return 0;
}

void CPlatformFrame::ShowGameList(bool show) {
  // ToggleGameList can only flip the state, so it runs just when hidden and show are equal: a
  // hidden list that should show, or a shown one that should hide.
  if (m_Layout.IsListHidden() == show)
    ToggleGameList();
}

void CPlatformFrame::OnViewItemActive(WORD, void* data, BYTE type) {
  switch (type) {
  case VIEW_ITEM_ROOM:
    // The void pointer must have been inserted as exactly a CServerViewItem*, and for game frames
    // as a CGameFrame*, since static_cast does not adjust or check it.
    m_Rooms.SetCurrent(static_cast<CServerViewItem*>(data));
    m_GameFrames.SetCurrent(nullptr);
    break;
  case VIEW_ITEM_GAME_FRAME: {
    auto* frame = static_cast<CGameFrame*>(data);
    m_GameFrames.SetCurrent(frame);
    // A game frame also makes its own room current, so the navigation commands act on the room the
    // game belongs to.
    m_Rooms.SetCurrent(frame != nullptr ? m_Rooms.RoomOf(frame->GetServerViewItem()) : nullptr);
    break;
  }
  default:
    // The current room is deliberately not touched: on the plaza tab, navigation commands still
    // reach the last room.
    m_GameFrames.SetCurrent(nullptr);
    break;
  }
  // The plaza always brings the list back, even past the lock; other tabs hide it only while it is
  // unlocked.
  if (type == VIEW_ITEM_PLAZA)
    ShowGameList(true);
  else if (!m_Layout.IsListLocked())
    ShowGameList(false);
}

bool CPlatformFrame::WebBrowse(LPCTSTR url, bool autoHide) {
  m_PlazaViewItem.Navigate(url);
  m_WndViewItemCtrl.ActiveViewItem(&m_PlazaViewItem);
  const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
  // Checked after the tab is activated, because activating the plaza can show the list again
  // through OnViewItemActive. A missing parameter object means no hiding.
  if (autoHide && parameters != nullptr && parameters->m_bAutoHideGameList == 1 &&
      !m_Layout.IsListLocked() && !m_Layout.IsListHidden())
    ToggleGameList();
  return true;
}
