// The room window's buttons: seat attempts, the room menu, the own
// user's flags and the window's own pages; the menu users' commands follow.

#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/base/DeploymentSettings.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/room/RoomButtonPicture.h"
#include "platform/cordwain/SiteAddress.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/mfc/AfxResource.h"
#include "platform/rosterly/IClientUserItem.h"

// Carries out the ids of the room window's buttons and menus and reports by its return value
// whether a command ends here. The match and lecture pages return false after showing their page,
// so that the list part can still act on the same click; ids without a case take the answer of
// m_UserMenuCommands. Pane choices are kept in m_Panes, which RectifyControl reads again on each
// layout, so they outlast a resize.
bool CServerViewItem::OnRoomCommand(UINT id, BOOL& result) {
  result = TRUE;
  switch (id) {
    case IDC_USER_LIST_BUTTON:
      m_Panes.bUserListHidden = m_Panes.bUserListHidden != 0 ? 0 : 1;
      for (CSkinButton& status : m_btStatusButton)
        status.ShowWindow(m_Panes.bUserListHidden != 0 ? SW_HIDE : SW_SHOW);
      // The picture offers the opposite of the present state: SHOW while the list is hidden, HIDE
      // while it is visible.
      m_btUserList.SetButtonImage(242, m_Panes.bUserListHidden != 0 ? u"BT_USER_LIST_SHOW" : u"BT_USER_LIST_HIDE",
                                  AfxGetResourceHandle(), true);
      RectifyRoomWindow();
      return true;
    case IDC_QUIT_SERVER:
      // Posted, so the close is handled after this button's click has returned and not in the
      // middle of it.
      PostMessage(WM_COMMAND, CMD_CLOSE_ROOM, 0);
      return true;
    case IDC_TABLE_LIST_VIEW:
    case IDC_TABLE_GRID_VIEW: {
      const bool list = id == IDC_TABLE_LIST_VIEW;
      // The list's own visible style is the record of this choice: RectifyControl reads it to
      // decide between grid and list.
      if (CWnd* tableList = GetDlgItem(IDC_GAME_LIST))
        tableList->ShowWindow(list ? SW_SHOW : SW_HIDE);
      m_TableViewFrame.ShowWindow(list ? SW_HIDE : SW_SHOW);
      m_btTableButton[0].SetState(list);
      m_btTableButton[1].SetState(!list);
      return true;
    }
    case IDC_ROOM_MENU:
      m_RoomMenu.ShowRoomMenu();
      return true;
    case IDC_RATED_GAME:
      if (m_RoomSeating.CanSeekSeat())
        m_DlgRatedGame.OpenSearch(&m_Context, true);
      return true;
    case IDC_QUICK_SEAT:
    case IDC_QUICK_SEAT_FOUR:
      // The kind is stored before the check, so it stays set even when no seat may be sought now.
      m_RoomSeating.SetRequestedGameKind(id == IDC_QUICK_SEAT ? GAME_KIND_ANY : GAME_KIND_FOUR_CHAIRS);
      if (m_RoomSeating.CanSeekSeat())
        m_RoomSeating.QuickSeat();
      return true;
    case IDC_HALL_CHANNEL:
    case IDC_SOCIETY_CHANNEL:
      ShowChatPage(id == IDC_HALL_CHANNEL ? 0 : 1);
      return true;
    case IDC_MATCH_PAGE:
    case IDC_LECTURE_PAGE:
      // The lists' own part (the match panel, the lecture request) follows.
      ShowChatPage(id == IDC_MATCH_PAGE ? 2 : 3);
      return false;
    case IDC_STATUS_BUSY:
    case IDC_STATUS_NO_INVITE:
    case IDC_STATUS_NO_WHISPER:
      m_UserFlags.ToggleUserFlag(id);
      return true;
    case IDC_STATUS_TITLE:
    case IDM_SELECT_TITLE:
      ShowTitleDialog();
      return true;
    case IDM_ABOUT_SITE:
      CSkinHyperLink::OpenHyperLink(SiteRoot());
      return true;
    default:
      return m_UserMenuCommands.OnMenuUserCommand(id, result);
  }
}

// Pages 0 and 1 are the hall and society chats, 2 the matches, 3 the lectures. Pages 2 and 3 leave
// cbChatChannel alone, so it still names the last chat page's channel, 1 or 2.
void CServerViewItem::ShowChatPage(BYTE page) {
  const bool input = page < 2;
  m_Panes.cbChatPage = page;
  m_Panes.bChatInputHidden = input ? 0 : 1;
  if (input)
    m_Panes.cbChatChannel = page == 0 ? 1 : 2;
  m_ChatMessage.ShowWindow(page == 0 ? SW_SHOW : SW_HIDE);
  m_SocietyMessage.ShowWindow(page == 1 ? SW_SHOW : SW_HIDE);
  if (CWnd* matches = GetDlgItem(IDC_MATCH_LIST))
    matches->ShowWindow(page == 2 ? SW_SHOW : SW_HIDE);
  if (CWnd* lectures = GetDlgItem(IDC_LECTURE_LIST))
    lectures->ShowWindow(page == 3 ? SW_SHOW : SW_HIDE);
  if (!input)
    m_ChatControl.ClearChatTarget();
  // The bar may have no window here, since OnChatTargetChanged destroys it when it is not to be
  // shown.
  if (m_ChatControl.GetSafeHwnd() != nullptr)
    m_ChatControl.ShowWindow(input ? SW_SHOW : SW_HIDE);
  for (CWnd* window : {static_cast<CWnd*>(&m_ChatInput), static_cast<CWnd*>(&m_btSendChat),
                       static_cast<CWnd*>(&m_btChatPhrase), static_cast<CWnd*>(&m_btChatButton[0]),
                       static_cast<CWnd*>(&m_btChatButton[1]), static_cast<CWnd*>(&m_btChatButton[2]),
                       static_cast<CWnd*>(&m_btChatButton[3])})
    window->ShowWindow(input ? SW_SHOW : SW_HIDE);
  m_btChannelButton[0].SetState(page == 0);
  m_btChannelButton[1].SetState(page == 1);
  SetRoomButtonPicture(m_btMatchButton, page == 2 ? 293 : 291, u"BT_MATCH_BUTTON");
  SetRoomButtonPicture(m_btLectureButton, page == 3 ? 294 : 292, u"BT_LECTURE_BUTTON");
  m_btMatchButton.SetState(page == 2);
  m_btLectureButton.SetState(page == 3);
}
