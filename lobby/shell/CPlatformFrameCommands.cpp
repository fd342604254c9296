// The commands of the main window's own controls and of its tray menu:
// minimizing, maximizing, the game list's hiding and lock, the navigation
// column; the drag by the top strip.

#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/mfc/AfxResource.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/WinResource.h"
#include "platform/win32/WinShell.h"

// The tooltip control sees mouse messages only when they are relayed to it, and this must happen
// before they are dispatched to the buttons.
BOOL CPlatformFrame::PreTranslateMessage(MSG* msg) {
  if (m_Controls.ToolTip().m_hWnd != nullptr)
    m_Controls.ToolTip().RelayEvent(msg);
  return CWnd::PreTranslateMessage(msg);
}

// True stops OnCommand from looking further; false sends the id on to its own switch. A double
// click on the caption also comes through here, as IDC_BT_MAX.
bool CPlatformFrame::OnFrameControlCommand(UINT id) {
  switch (id) {
  case IDC_BT_MIN:
    ShowWindow(SW_MINIMIZE);
    return true;
  case IDC_BT_MAX:
    if (m_Placement.IsMaximized())
      RestoreWindow();
    else
      MaximizeWindow();
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    return true;
  case IDC_SKIN_BUTTON:
    m_SkinColour.ShowPopup(*this, m_Controls.SkinButtonRect());
    return true;
  case IDC_BT_CLOSE:
  case IDM_TRAY_EXIT:
    // Posting lets the button or menu handler finish before the window starts to close.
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
    m_Placement.BringBack();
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
    // The room's tab is brought forward first, so the page opened by the command is in view.
    // SendMessage returns only after the room has handled it.
    m_Rooms.ActiveServerViewItem(room);
    room->SendMessage(WM_COMMAND, id == IDM_SHOW_MATCH ? IDC_MATCH_PAGE : IDC_LECTURE_PAGE, 0);
    return;
  case IDM_SHOW_STORE:
    room->GetViews().store.ShowStore(true);
    return;
  case IDM_SHOW_PRESENT:
    room->GetParts().presents.ShowOnlinePresent();
    return;
  default:
    return;
  }
}

void CPlatformFrame::OpenWebSite() {
  ShellExecuteW(nullptr, u"open", SiteRoot(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CPlatformFrame::MaximizeWindow() {
  // This changes only the button's picture; m_Placement does the sizing. Both calls are needed to
  // keep the picture and the window state in step.
  m_Controls.ShowMaximized(true);
  m_Placement.Maximize();
}

void CPlatformFrame::RestoreWindow() {
  m_Controls.ShowMaximized(false);
  m_Placement.Restore();
}

void CPlatformFrame::ToggleGameList() {
  m_Layout.ToggleListHidden();
  // Read after the flip, so the picture matches the new state. The client size does not change
  // here and no WM_SIZE would follow, so RectifyControl is called directly with the present size.
  m_Controls.ShowListHidden(m_Layout.IsListHidden());
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
}

void CPlatformFrame::ToggleListLock() {
  // The lock moves nothing by itself, so only the picture changes; OnViewItemActive and WebBrowse
  // consult it before hiding the list.
  m_Layout.ToggleListLocked();
  m_Controls.ShowListLocked(m_Layout.IsListLocked());
}

void CPlatformFrame::OnSplitterEvent(UINT, INT x, INT) {
  // Tested before the drag is passed on, because the drag itself can end the hidden state that
  // this check depends on.
  if (m_Layout.IsListHidden())
    m_Controls.ShowListHidden(false);
  m_Layout.OnSplitterDragged(x);
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
}

void CPlatformFrame::OnLButtonDown(UINT flags, CPoint point) {
  // m_Placement has first claim on the mouse for dragging the window; what it declines gets the
  // default handling. Movement and release follow the same pattern.
  if (!m_Placement.OnButtonDown(point))
    CWnd::OnLButtonDown(flags, point);
}

void CPlatformFrame::OnMouseMove(UINT flags, CPoint point) {
  if (!m_Placement.OnMouseMove(point))
    CWnd::OnMouseMove(flags, point);
}

void CPlatformFrame::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_Placement.OnButtonUp())
    CWnd::OnLButtonUp(flags, point);
}

void CPlatformFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_Placement.OnCaptionDoubleClick(point))
    OnFrameControlCommand(IDC_BT_MAX);
  else
    CWnd::OnLButtonDblClk(flags, point);
}
