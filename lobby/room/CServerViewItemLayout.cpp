// The room window: its controls, the splitters that divide it into the
// table, user list, chat and publicity areas, and the frames drawn around
// them.

#include <algorithm>

#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/CServerViewItem.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "protocol/GameServerRecords.h"

namespace {

// Binds the room window's controls, gives them their pictures and computes the whole window's
// geometry from two splitter positions. CDialog::OnInitDialog runs the data exchange that attaches
// the controls, and InitRoomControls may touch them only after that. Sizes, splitter drags and
// pane changes all end in RectifyControl, which moves the windows in one deferred batch and then
// settles which are visible. OnEraseBkgnd reads the splitters' real positions back to draw the
// frames, so the painted borders follow the last layout.
constexpr int SPLITTER_SIZE = 8;
constexpr int USER_LIST_AREA = 400;
constexpr int CHAT_INPUT_LIMIT = 63;

// A button's picture, its width and height taken from the picture; without
// it the button keeps its caption and template size.
void SetButtonFace(CSkinButton& button, LPCTSTR png, UINT bitmap) {
  button.SetButtonImage(bitmap, png, AfxGetResourceHandle(), true);
}

// Screen coordinates are good enough here, as a width is the same in either system; a button moved
// without resizing can be measured while the batch is still pending.
int WidthOf(const CWnd& window) {
  CRect rect;
  window.GetWindowRect(&rect);
  return rect.Width();
}

// A move that keeps the window's size.
void DeferFixed(HDWP& batch, CWnd& window, int x, int y) {
  if (window.GetSafeHwnd() != nullptr)
    batch = window.DeferWindowPos(batch, nullptr, x, y, 0, 0,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOSIZE);
}

// Negative sizes become 0, which small windows do produce: at a height of 100 the publicity pane
// would get 100 - 78 - 25 = -3. The batch handle is passed by reference because each
// DeferWindowPos may return a new one, and the old one must not be used again.
void DeferMove(HDWP& batch, CWnd* window, int x, int y, int cx, int cy) {
  if (window != nullptr && window->GetSafeHwnd() != nullptr)
    batch = window->DeferWindowPos(batch, nullptr, x, y, std::max(cx, 0), std::max(cy, 0),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void ShowControl(CWnd* window, bool show) {
  if (window != nullptr && window->GetSafeHwnd() != nullptr)
    window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

} // namespace

void CServerViewItem::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_USER_LIST_BUTTON, m_btUserList);
  DDX_Control(dx, IDC_QUIT_SERVER, m_btQuitServer);
  // These loops rely on the resource ids: the three table ids and the three play ids must each be
  // consecutive.
  for (int i = 0; i < 3; ++i) {
    DDX_Control(dx, int(IDC_TABLE_LIST_VIEW) + i, m_btTableButton[i]);
    DDX_Control(dx, int(IDC_RATED_GAME) + i, m_btPlayButton[i]);
  }
  DDX_Control(dx, IDC_HALL_CHANNEL, m_btChannelButton[0]);
  DDX_Control(dx, IDC_SOCIETY_CHANNEL, m_btChannelButton[1]);
  DDX_Control(dx, IDC_MATCH_PAGE, m_btMatchButton);
  DDX_Control(dx, IDC_LECTURE_PAGE, m_btLectureButton);
  // The status ids must be consecutive too, but the chat button ids step by 2, so button 3 is
  // IDC_CHAT_EXPRESSION + 6. Button 0 is therefore the expression button.
  for (int i = 0; i < 4; ++i) {
    DDX_Control(dx, int(IDC_STATUS_BUSY) + i, m_btStatusButton[i]);
    DDX_Control(dx, int(IDC_CHAT_EXPRESSION) + 2 * i, m_btChatButton[i]);
  }
  DDX_Control(dx, IDC_CHAT_INPUT, m_ChatInput);
  DDX_Control(dx, IDC_SEND_CHAT, m_btSendChat);
  DDX_Control(dx, IDC_CHAT_PHRASE, m_btChatPhrase);
  DDX_Control(dx, IDC_VOR_SPLITTER, m_VorSplitter);
  DDX_Control(dx, IDC_HOR_SPLITTER, m_HorSplitter);
  DDX_Control(dx, IDC_SERVER_TIME, m_ServerTimeText);
  DDX_Control(dx, IDC_USER_LIST, m_UserListControl);
  DDX_Control(dx, IDC_GAME_LIST, m_GameListCtrl);
  DDX_Control(dx, IDC_MATCH_LIST, m_MatchListCtrl);
  DDX_Control(dx, IDC_LECTURE_LIST, m_LectureListCtrl);
  DDX_Control(dx, IDC_HALL_MESSAGE, m_ChatMessage);
  DDX_Control(dx, IDC_SOCIETY_MESSAGE, m_SocietyMessage);
}

BOOL CServerViewItem::OnInitDialog() {
  CDialog::OnInitDialog();
  InitRoomControls();
  return TRUE;
}

void CServerViewItem::InitRoomControls() {
  const HINSTANCE module = AfxGetResourceHandle();
  m_ChatEncircle.LoadEncircleImage(module, 256, 257, 258, 254, 255, 251, 252, 253);
  m_TableEncircle.LoadEncircleImage(module, 227, 228, 229, 225, 226, 222, 223, 224);
  m_UserListEncircle.LoadEncircleImage(module, 248, 249, 250, 246, 247, 243, 244, 245);
  m_PublicizeEncircle.LoadEncircleImage(module, 266, 267, 268, 264, 265, 261, 262, 263);

  m_VorSplitter.SetSplitterType(CSkinSplitter::kVertical);
  m_HorSplitter.SetSplitterType(CSkinSplitter::kHorizontal);
  for (CSkinSplitter* splitter : {&m_VorSplitter, &m_HorSplitter}) {
    splitter->SetSplitterEvent(this);
    splitter->SetSplitterColor(0.41, 0.59);
  }
  // The button becomes a child of the splitter and travels with it; from here on its position is
  // relative to the splitter, not to the room window.
  m_btUserList.SetParent(&m_VorSplitter);
  SetButtonFace(m_btUserList, u"BT_USER_LIST_HIDE", 242);

  SetButtonFace(m_btQuitServer, u"BT_QUIT_SERVER", 282);
  const LPCTSTR tableImages[3] = {u"BT_TABLE_BUTTON_1", u"BT_TABLE_BUTTON_2", u"BT_TABLE_BUTTON_3"};
  const LPCTSTR playImages[3] = {u"BT_PLAY_GAME_BUTTON_1", u"BT_PLAY_GAME_BUTTON_2", u"BT_PLAY_GAME_BUTTON_3"};
  for (int i = 0; i < 3; ++i) {
    SetButtonFace(m_btTableButton[i], tableImages[i], 283 + i);
    SetButtonFace(m_btPlayButton[i], playImages[i], 286 + i);
  }
  SetButtonFace(m_btChannelButton[0], u"BT_CHANNEL_BUTTON_1", 289);
  SetButtonFace(m_btChannelButton[1], u"BT_CHANNEL_BUTTON_2", 290);
  SetButtonFace(m_btMatchButton, u"BT_MATCH_BUTTON", 291);
  SetButtonFace(m_btLectureButton, u"BT_LECTURE_BUTTON", 292);
  const LPCTSTR statusImages[4] = {u"BT_STATUS_BUTTON_1", u"BT_STATUS_BUTTON_2", u"BT_STATUS_BUTTON_3",
                                   u"BT_STATUS_BUTTON_4"};
  // The bitmap ids step by 2 here: 295, 297, 299 and 301.
  for (int i = 0; i < 4; ++i)
    SetButtonFace(m_btStatusButton[i], statusImages[i], 295 + 2 * i);
  m_btChannelButton[0].SetState(TRUE);
  m_btTableButton[0].SetState(TRUE);

  // Limits what the user types or pastes; text put in with SetWindowText is not cut by it.
  m_ChatInput.LimitText(CHAT_INPUT_LIMIT);
  SetButtonFace(m_btChatPhrase, u"BT_CHAT_PHRASE", 0);
  const LPCTSTR chatImages[4] = {u"BT_CHAT_BUTTON_1", u"BT_CHAT_BUTTON_2", u"BT_CHAT_BUTTON_3",
                                 u"BT_CHAT_BUTTON_4"};
  for (int i = 0; i < 4; ++i)
    SetButtonFace(m_btChatButton[i], chatImages[i], 308 + i);

  // Kept hidden, with the time it would show.
  m_ServerTimeText.SetWindowText(m_ServerConfig.GetServerTimeText());
  m_PlatformPublicize.Create(this, IDC_PLATFORM_PUBLICIZE);
  m_PlatformPublicize.ShowWindow(SW_SHOW);
  m_RollMessageView.CreateRollView(this, IDC_ROLL_MESSAGE);
  for (CRichEditMessage* view : {&m_ChatMessage, &m_SocietyMessage}) {
    view->SetExpressionManager(CExpressionManager::m_pExpressionManager, RGB(255, 255, 255));
    view->SetRichEditMessageSink(&m_UserMenus);
  }
  m_ChatControl.SetChatControlSink(&m_ChatSender);
}

// Clearing both flags sends the splitters back to their default places, so a position the user
// dragged lasts until the next resize. RectifyRoomWindow leaves the flags alone and so keeps it.
void CServerViewItem::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_bVerSplitterPlaced = 0;
  m_bHorSplitterPlaced = 0;
  RectifyControl(cx, cy);
}

void CServerViewItem::RectifyControl(int cx, int cy) {
  // A size message can come before the controls are ready, and a minimized window reports 0 by 0;
  // neither can be laid out.
  if (m_bInitialized == 0 || cx == 0 || cy == 0)
    return;
  const bool autoPair = IsAutoPairServer(GetServerType());
  // An auto-pair room has no user list, so the flag is forced on each pass and undoes an attempt
  // to show it.
  if (autoPair)
    m_Panes.bUserListHidden = 1;
  CRect frameClient(0, 0, cx, cy);
  if (CWnd* parent = GetParent())
    parent->GetClientRect(&frameClient);
  const int W = frameClient.Width();

  CRect vor, hor;
  m_VorSplitter.GetWindowRect(&vor);
  ScreenToClient(&vor);
  m_HorSplitter.GetWindowRect(&hor);
  ScreenToClient(&hor);
  m_VorSplitter.SetSplitterRange(W / 2, cx - USER_LIST_AREA);
  m_HorSplitter.SetSplitterRange(cy * 2 / 10, cy * 8 / 10);

  int V = vor.left;
  // With the list hidden the splitter stands at the right edge, 992 in a window 1000 wide, and its
  // flag is left as it was. When the list comes back with the flag set, 992 is pulled in by the
  // limits below to 592.
  if (m_Panes.bUserListHidden != 0) {
    V = cx - SPLITTER_SIZE;
  } else if (m_bVerSplitterPlaced == 0) {
    V = cx - USER_LIST_AREA;
    m_bVerSplitterPlaced = 1;
  }
  int H = hor.top;
  int horLeft = hor.left;
  if (m_bHorSplitterPlaced == 0) {
    // The horizontal splitter starts at 70 percent of the height: 420 of 600.
    H = int(float(cy) * 70.0f / 100.0f);
    horLeft = 0;
    m_bHorSplitterPlaced = 1;
  }
  // The right limit is applied last and wins in a narrow window. At 1000 wide the default 600
  // becomes 592, leaving 400 after the 8-pixel splitter. At 700 wide, with a parent as wide, a
  // position of 300 is first raised to 350 and then cut to 292, so the user list keeps its room at
  // the cost of the half-width rule.
  if (m_Panes.bUserListHidden == 0) {
    if (V < W / 2)
      V = W / 2;
    if (V + SPLITTER_SIZE > cx - USER_LIST_AREA)
      V = cx - USER_LIST_AREA - SPLITTER_SIZE;
  }
  // At a height of 600 the splitter's top stays between 120 and 472, so that its lower edge does
  // not pass 480.
  if (H < cy * 2 / 10)
    H = cy * 2 / 10;
  if (H + SPLITTER_SIZE > cy * 8 / 10)
    H = cy * 8 / 10 - SPLITTER_SIZE;

  const int chatRight = autoPair ? V + 2 : V;
  const int lower = H + SPLITTER_SIZE;
  HDWP batch = BeginDeferWindowPos(32);
  DeferMove(batch, &m_VorSplitter, V, 0, SPLITTER_SIZE, cy);
  DeferMove(batch, &m_HorSplitter, horLeft, H, V, SPLITTER_SIZE);

  DeferFixed(batch, m_btQuitServer, V - 4 - WidthOf(m_btQuitServer), 2);
  // Placed from right to left, each button ending 5 pixels before the next. With V at 592 and
  // buttons 60 wide the lefts are 500, 435 and 370.
  for (int i = 2, x = V - 27; i >= 0; --i) {
    x -= 5 + WidthOf(m_btTableButton[i]);
    DeferFixed(batch, m_btTableButton[i], x, 2);
  }
  for (int i = 0, x = V + SPLITTER_SIZE + 3; i < 3; ++i) {
    DeferFixed(batch, m_btPlayButton[i], x, H - 45);
    x += WidthOf(m_btPlayButton[i]) + 7;
  }

  // Visibility goes into the same batch as the position, so the row does not flash up on a page
  // without chat input. The flag comes from ShowChatPage.
  const UINT input = m_Panes.bChatInputHidden != 0 ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
  const UINT fixed = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOSIZE | input;
  batch = m_btSendChat.DeferWindowPos(batch, nullptr, chatRight - 335, cy - 22, 0, 0, fixed);
  batch = m_btChatPhrase.DeferWindowPos(batch, nullptr, chatRight - 353, cy - 22, 0, 0, fixed);
  // Tall enough for the 12-pixel glyphs of the font with the edit's border.
  batch = m_ChatInput.DeferWindowPos(batch, nullptr, 5, cy - 22, std::max(chatRight - 380, 0), 18,
                                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | input);
  // Also from right to left, so button 0, the expression button, ends up leftmost.
  for (int i = 3, x = chatRight - 25; i >= 0; --i) {
    x -= 3 + WidthOf(m_btChatButton[i]);
    batch = m_btChatButton[i].DeferWindowPos(batch, nullptr, x, cy - 25, 0, 0, fixed);
  }
  CSkinButton* pageButtons[4] = {&m_btChannelButton[0], &m_btChannelButton[1], &m_btMatchButton,
                                 &m_btLectureButton};
  for (int i = 3, x = chatRight - 3; i >= 0; --i) {
    x -= 5 + WidthOf(*pageButtons[i]);
    DeferFixed(batch, *pageButtons[i], x, lower + 2);
  }
  DeferMove(batch, &m_RollMessageView, 8, lower + 4, chatRight - 354, ServerRollMessageView::ROLL_LINE_HEIGHT);

  const CRect tableArea(0, 0, V, H);
  // Grid and table list get the same area, as at most one of them is shown.
  m_TableEncircle.DeferWindowPos(&m_TableViewFrame, batch, tableArea);
  m_TableEncircle.DeferWindowPos(GetDlgItem(IDC_GAME_LIST), batch, tableArea);
  m_UserListEncircle.DeferWindowPos(&m_UserListControl, batch, CRect(V + SPLITTER_SIZE, 0, cx, lower));

  DeferMove(batch, &m_ServerTimeText, V + SPLITTER_SIZE + 6, lower + 7, cx - (V + SPLITTER_SIZE) - 12, 14);
  DeferMove(batch, &m_PlatformPublicize, V + SPLITTER_SIZE + 1, lower + 24, cx - (V + SPLITTER_SIZE) - 5,
            cy - lower - 25);

  CRect chatArea(0, lower, chatRight, cy);
  tagEncircleInfo chatBorder;
  m_ChatEncircle.GetEncircleInfo(chatBorder);
  // With a chat target the views give up the bar's height and the bar fills the gap. For a height
  // of 600, a bar of 24 and a bottom border of 30, the area ends at 576 and the bar runs from 546
  // to 570, where the border would begin without it.
  if (m_ChatControl.GetSafeHwnd() != nullptr && m_ChatControl.GetChatTargetUserItem() != nullptr) {
    CRect bar;
    m_ChatControl.GetWindowRect(&bar);
    chatArea.bottom -= bar.Height();
    m_ChatEncircle.DeferWindowPos(&m_ChatMessage, batch, chatArea);
    m_ChatEncircle.DeferWindowPos(&m_SocietyMessage, batch, chatArea);
    DeferMove(batch, &m_ChatControl, chatArea.left + chatBorder.nLBorder, chatArea.bottom - chatBorder.nBBorder,
              chatArea.Width() - chatBorder.nLBorder - chatBorder.nRBorder, bar.Height());
  } else {
    m_ChatEncircle.DeferWindowPos(&m_ChatMessage, batch, chatArea);
    m_ChatEncircle.DeferWindowPos(&m_SocietyMessage, batch, chatArea);
  }
  // The match and lecture lists reach 30 pixels lower than the message views, since their pages
  // hide the input row.
  chatArea.bottom += 30;
  m_ChatEncircle.DeferWindowPos(GetDlgItem(IDC_MATCH_LIST), batch, chatArea);
  m_ChatEncircle.DeferWindowPos(GetDlgItem(IDC_LECTURE_LIST), batch, chatArea);

  for (int i = 3, x = cx - 6; i >= 0; --i) {
    x -= 5 + WidthOf(m_btStatusButton[i]);
    DeferFixed(batch, m_btStatusButton[i], x, 2);
  }
  DeferMove(batch, &m_AutoPairServerView, 0, 24, cx - 4, lower - 24);
  // The moves take effect here. What follows reads real window positions and must stay behind this
  // call.
  EndDeferWindowPos(batch);

  CRect button;
  m_btUserList.GetWindowRect(&button);
  // Centred in splitter coordinates; a button wider than 8 pixels gets a negative left.
  m_btUserList.SetWindowPos(nullptr, (SPLITTER_SIZE - button.Width()) / 2, (cy - button.Height()) / 2, 0, 0,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);

  // The animation pane: over the tables, hidden, then put away.
  CRect grid;
  m_TableViewFrame.GetWindowRect(&grid);
  ScreenToClient(&grid);
  // The pane is centred across the grid and has two fifths of the spare height above it: in a grid
  // of 592 by 420 it starts 146 pixels in and 48 down.
  m_FlashControl.SetPosition(grid.left + (grid.Width() - 300) / 2, grid.top + (2 * grid.Height() - 600) / 5, 300, 300,
                             SWP_HIDEWINDOW);
  m_FlashControl.SetPosition(0, 0, 0, 0, SWP_HIDEWINDOW);

  // The grid or the table list, whichever was chosen; the grid at first.
  CWnd* tableList = GetDlgItem(IDC_GAME_LIST);
  // The style bit is the list's own state; IsWindowVisible would also answer no while a parent
  // window is hidden, and the choice would be lost.
  const bool listChosen = tableList != nullptr && (tableList->GetStyle() & WS_VISIBLE) != 0;
  ShowControl(&m_AutoPairServerView, autoPair);
  for (CWnd* window : {static_cast<CWnd*>(&m_btPlayButton[0]), static_cast<CWnd*>(&m_btPlayButton[1]),
                       static_cast<CWnd*>(&m_btPlayButton[2]), static_cast<CWnd*>(&m_btTableButton[0]),
                       static_cast<CWnd*>(&m_btTableButton[1]), static_cast<CWnd*>(&m_btTableButton[2]),
                       static_cast<CWnd*>(&m_btQuitServer), static_cast<CWnd*>(&m_UserListControl)})
    ShowControl(window, !autoPair);
  for (CSkinButton& status : m_btStatusButton)
    ShowControl(&status, !autoPair && m_Panes.bUserListHidden == 0);
  ShowControl(&m_TableViewFrame, !autoPair && !listChosen);
  ShowControl(tableList, !autoPair && listChosen);
  m_VorSplitter.EnableWindow(!autoPair);
  ShowControl(&m_HorSplitter, !autoPair);
  // The batch above may just have shown the input row, so hiding it for an auto-pair room has to
  // come after it.
  if (autoPair) {
    for (CSkinButton& chat : m_btChatButton)
      ShowControl(&chat, false);
    ShowControl(&m_ChatInput, false);
    ShowControl(&m_btSendChat, false);
    ShowControl(&m_btChatPhrase, false);
  }
  // The moves copy no old pixels and the frames belong to the background, so everything is erased
  // and painted again before returning.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CServerViewItem::RectifyRoomWindow() {
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
}

// The event's values are not used, because RectifyControl takes the positions from the splitter
// windows. Moving a splitter while the user list is hidden brings the list back and returns the
// horizontal splitter to its default height.
void CServerViewItem::OnSplitterEvent(UINT, INT, INT) {
  if (m_Panes.bUserListHidden != 0) {
    m_Panes.bUserListHidden = 0;
    m_bHorSplitterPlaced = 0;
    m_btUserList.SetButtonImage(242, u"BT_USER_LIST_HIDE", AfxGetResourceHandle(), true);
    for (CSkinButton& status : m_btStatusButton)
      ShowControl(&status, true);
  }
  RectifyRoomWindow();
}

BOOL CServerViewItem::OnEraseBkgnd(CDC* dc) {
  const bool autoPair = IsAutoPairServer(GetServerType());
  if (autoPair)
    m_Panes.bUserListHidden = 1;
  CRect client;
  GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  CRect vor, hor;
  m_VorSplitter.GetWindowRect(&vor);
  ScreenToClient(&vor);
  m_HorSplitter.GetWindowRect(&hor);
  ScreenToClient(&hor);
  const int V = vor.left, H = hor.top;
  dc->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  m_TableEncircle.DrawEncircleFrame(dc, CRect(0, 0, autoPair ? cw : V, H));
  // In an auto-pair room this rectangle has no width, matching the hidden list.
  m_UserListEncircle.DrawEncircleFrame(dc, autoPair ? CRect(cw, 0, cw, H + SPLITTER_SIZE)
                                                    : CRect(V + SPLITTER_SIZE, 0, cw, H + SPLITTER_SIZE));
  m_ChatEncircle.DrawEncircleFrame(dc, CRect(0, H + SPLITTER_SIZE, m_Panes.bUserListHidden != 0 ? cw : V, ch));
  m_PublicizeEncircle.DrawEncircleFrame(dc, CRect(V + SPLITTER_SIZE, H + SPLITTER_SIZE, cw, ch));
  if (CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance())
    tabs->DrawActiveLine(this, dc);

  // Holds 63 characters and the closing zero; a longer title is cut.
  WCHAR title[64] = {};
  ::GetWindowText(m_hWnd, title, 64);
  // RestoreDC below puts back the font, colour and background mode, which the caller's DC must not
  // keep.
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(13, 45, 75));
  ::SelectObject(*dc, CSkinResourceManager::GetInstance()->GetDefaultFont());
  // The right edge stops 338 pixels before the splitter to leave room for the table buttons; a
  // title too long for it ends in an ellipsis.
  CRect text(15, 8, V - 338, 20);
  dc->DrawText(CString(title), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_LEFT);
  dc->RestoreDC(saved);
  // Tells Windows that the background is done, so no default erase follows.
  return TRUE;
}
