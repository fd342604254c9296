/*
 * Builds the window of one entered game server, connects it, and passes window input on to the
 * parts that serve it. Create makes the components and child views and starts the timers, while
 * EnterRoom copies the server's data into m_State and opens the link. Commands and notifications
 * come in through WindowProc, OnCommand and OnNotify, which offer them to one part after another
 * until one claims them. Parts get back to the window through posted commands, so their own calls
 * finish before the room reacts. The object deletes itself when its window goes, so nothing may
 * touch it after a call that destroys the window.
 */
#include "lobby/room/CServerViewItem.h"

#include "lobby/base/CGameKindItem.h"
#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/CDlgPlayGuide.h"
#include "lobby/room/CDlgTitle.h"
#include "lobby/room/IFaceItemSource.h"
#include "lobby/room/IRoomGameFrames.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/IRoomTabs.h"
#include "lobby/room/RoomOwnUser.h"
#include "platform/cordwain/CInformation.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/win32/WinDialog.h"

// The constructor body runs after all members are built, so the context declared further down than
// the dialog already exists when its address is handed over.
CServerViewItem::CServerViewItem() { m_DlgStatus.SetStatusViewSink(&m_Context); }

// The link closes first, so the connection is gone before any window or part is. The dialogs'
// windows are destroyed here in the body because m_Context, the status dialog's sink, is declared
// after the dialogs and is therefore destructed before them.
CServerViewItem::~CServerViewItem() {
  m_RoomLink.Close();
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  if (m_DlgPresent.GetSafeHwnd() != nullptr)
    m_DlgPresent.DestroyWindow();
  if (m_DlgRatedGame.GetSafeHwnd() != nullptr)
    m_DlgRatedGame.DestroyWindow();
}

// Fails in two ways: FALSE when the dialog itself cannot be made, a thrown text when a later step
// fails. At a throw the window already exists, so the caller has to deal with a partly set up room
// as well as with FALSE.
BOOL CServerViewItem::Create(UINT templateId, CWnd* parent) {
  if (!CDialog::Create(templateId, parent))
    return FALSE;
  if (!m_GameLevelParserHelper.CreateComponent())
    throw u"等级解释组件创建失败！";
  if (!m_PlazaRosterlyHelper.CreateComponent())
    throw u"用户管理组件创建失败！";
  m_FlashControl.CreateControl(this, CRect(0, 0, 300, 300), this);
  // The grid and the table list report to the seating.
  m_TableViewFrame.CreateTableFrame(this, IDC_TABLE_VIEW_FRAME,
                                    static_cast<ITableViewFrameSink*>(&m_RoomSeating));
  // The room opens on the table list; the grid is a button away.
  m_GameListCtrl.SetGameListFrameSink(&m_RoomSeating);
  m_TableViewFrame.SetGameListCtrl(&m_GameListCtrl);
  if (IRoomHost* main = IRoomHost::GetInstance())
    m_TableViewFrame.SetFaceItemControl(main->GetWndUserInfoCtrl().GetFaceItemControl());
  m_TableViewFrame.ShowWindow(SW_HIDE);
  m_AutoPairServerView.CreatePanel(&m_Context, this);
  // Beneath the template's controls: the upright splitter stays over the
  // panel's right edge.
  ::SetWindowPos(m_AutoPairServerView.GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_Users.InitUserListColor();
  m_bInitialized = 1;
  m_UserListControl.SetMySelfUserID(OwnUserID());
  // The call is virtual and made here rather than in the constructor, where an override in a
  // derived class would not be reached. Until this line m_pProcessManager is null.
  m_pProcessManager = CreateProcessManager();
  m_pProcessManager->SetProcessManagerSink(this, &m_FrameChannel);
  // The user information is set only if the sink was accepted. Either refusal throws before the
  // timers below are started.
  if (!m_PlazaRosterlyHelper->SetRosterlySink(&m_Users) ||
      !m_PlazaRosterlyHelper->SetUserInformation(&CUserInformation::GetInstance()))
    throw u"用户管理组件配置失败！";
  // With no callback given, both timers arrive as WM_TIMER at this window: the first every 180000
  // ms, which is three minutes, the second every 60000 ms, which is one minute.
  SetTimer(IDI_KEEP_ALIVE, TIME_KEEP_ALIVE, nullptr);
  SetTimer(IDI_ONLINE_MINUTE, TIME_ONLINE_MINUTE, nullptr);
  return TRUE;
}

std::unique_ptr<CProcessManager> CServerViewItem::CreateProcessManager() {
  return std::make_unique<CProcessManager>();
}

// Kind and server records are copied by value, so the room's names, address and port do not depend
// on the list item afterwards. A null item is let through the copying and refused by the check
// below; an item without a kind leaves the kind record as it was.
void CServerViewItem::EnterRoom(CGameServerItem* serverItem, WORD entryValue, DWORD entryData) {
  m_State.dwServiceStatus = ServiceStatus_Connecting;
  if (serverItem != nullptr) {
    if (serverItem->m_pGameKindItem != nullptr)
      m_State.kind = serverItem->m_pGameKindItem->m_GameKind;
    m_State.server = serverItem->m_GameServer;
  }
  // Texts end within their arrays.
  m_State.kind.szKindName[LEN_KIND - 1] = 0;
  m_State.kind.szProcessName[LEN_PROCESS - 1] = 0;
  m_State.server.szServerName[LEN_SERVER - 1] = 0;
  m_State.server.szServerAddr[LEN_SERVER_ADDR - 1] = 0;
  m_State.wEnterValue = entryValue;
  m_State.dwEnterData = entryData;
  // The lookups use the kind and server IDs, so they have to follow the copying above.
  if (CParameterGlobal* parameter = CParameterGlobal::GetInstance()) {
    m_State.pParameterGame = parameter->GetParameterGame(m_State.kind.wKindID);
    m_State.pParameterServer = parameter->GetParameterServer(m_State.server.wServerID);
  }
  // A server ID of 0 counts as a closed room, just like a missing item. The test stands before the
  // socket is created, so a refused entry opens no connection.
  if (serverItem == nullptr || m_State.server.wServerID == 0)
    throw u"很抱歉，此游戏房间已经关闭了，不允许继续进入！";
  if (!m_RoomLink.CreateSocket(static_cast<ITCPSocketSink*>(this)))
    throw u"无法创建网络连接组件，游戏房间进入失败！";
  if (!m_RoomLink.Connect(m_State.server.szServerAddr, m_State.server.wServerPort))
    throw u"游戏房间连接失败，请检查系统网络配置参数是否正确！";
  m_DlgStatus.ShowStatusWindow(u"正在进入游戏房间，请稍后...");
}

// There is no reference count: one call through any interface destroys the room and leaves every
// other pointer to it dangling.
void CServerViewItem::Release() { delete this; }

// The result is an untyped pointer, so each cast must yield exactly the base that the ID names;
// returning plain this would give callers a wrong address. Sinks served by parts are answered with
// the part's pointer, not the room's. A version mismatch or an unknown ID gives null.
void* CServerViewItem::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IServerViewItem)
    return static_cast<IServerViewItem*>(this);
  // Going through IServerViewItem fixes which base answers for IUnknownEx, so repeated queries
  // return the same address.
  if (guid == IID_IUnknownEx)
    return static_cast<IUnknownEx*>(static_cast<IServerViewItem*>(this));
  if (guid == IID_ITCPSocketSink)
    return static_cast<ITCPSocketSink*>(this);
  if (guid == IID_IFlashControlSink)
    return static_cast<IFlashControlSink*>(this);
  if (guid == IID_IProcessManagerSink)
    return static_cast<IProcessManagerSink*>(&m_FrameChannel);
  if (guid == IID_IRosterlySink)
    return m_Users.QueryInterface(guid, version);
  // The seating serves two sink interfaces, and the cast selects the one whose QueryInterface is
  // called.
  if (guid == IID_ITableViewFrameSink)
    return static_cast<ITableViewFrameSink&>(m_RoomSeating).QueryInterface(guid, version);
  if (guid == IID_IGameListFrameSink)
    return static_cast<IGameListFrameSink&>(m_RoomSeating).QueryInterface(guid, version);
  if (guid == IID_IRichEditMessageSink)
    return m_UserMenus.QueryInterface(guid, version);
  return nullptr;
}

void CServerViewItem::OnFlashHide() { m_FlashControl.ShowControl(false); }

// Gives null while the user manager does not exist yet, so callers must expect null.
IClientUserItem* CServerViewItem::SearchUserItem(DWORD userID) {
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  return rosterly != nullptr ? rosterly->SearchUserByUserID(userID) : nullptr;
}

// Window messages.

LRESULT CServerViewItem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ROOM_OPEN_GAME:
      // Both parameters are pointers to the sender's variables, read only when the message is
      // handled. The variables must still be alive then, so this message has to be sent, not
      // posted.
      return OnRoomOpenGame(*reinterpret_cast<const WORD*>(wParam), *reinterpret_cast<const BYTE*>(lParam));
    case WM_ROOM_CLOSE_GAME:
      return OnRoomCloseGame(*reinterpret_cast<const WORD*>(wParam));
    // Companion marks, from the menus and the whisper windows.
    case WM_ROOM_SET_FRIEND:
      return m_Users.SwitchFriendMark(reinterpret_cast<IClientUserItem*>(wParam)) ? 1 : 0;
    case WM_ROOM_SET_DETEST:
      return m_Users.SwitchDetestMark(reinterpret_cast<IClientUserItem*>(wParam)) ? 1 : 0;
    case WM_ROOM_REMOVE:
      // The removal may delete this object, so only a constant is returned after it.
      if (IRoomHost* main = IRoomHost::GetInstance())
        main->DeleteServerViewItem(this);
      return 1;
    case WM_NOTIFY: {
      LRESULT result = 0;
      // Chat links get the first look at each notification; the others go on to the base class,
      // which leads to OnNotify.
      if (m_UserMenus.OnChatLink(reinterpret_cast<const NMHDR*>(lParam), &result))
        return result;
      return CDialog::WindowProc(message, wParam, lParam);
    }
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

BOOL CServerViewItem::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  BOOL served = TRUE;
  // The command's own result is handed back through served, so a handled command can still return
  // FALSE.
  if (OnRoomCommand(id, served))
    return served;
  // The chain stops at the first part that claims the ID, so the order decides if two parts ever
  // know the same one. Closing the room is considered only when all of them have declined.
  if (m_ChatSender.OnChatCommand(id, m_Panes.cbChatChannel) || m_MatchPages.OnPageCommand(id) ||
      m_Trumpets.OnTrumpetCommand(id) || m_ManageCommands.OnManageCommand(id) || m_RoomSeating.OnTableListCommand(id))
    return TRUE;
  if (id != CMD_CLOSE_ROOM)
    return CDialog::OnCommand(wParam, lParam);
  // Leaving is refused from US_PLAYING upwards, but only while the room is not closed and the own
  // user is known. After a lost connection marked as closed, the room can be left even if the last
  // known status was playing.
  if (m_State.dwServiceStatus != ServiceStatus_Closed && m_State.pMe != nullptr &&
      m_State.pMe->GetUserStatus() >= US_PLAYING) {
    ShowRoomMessage(u"您正在游戏中，暂时不能离开，请先结束当前游戏！", MB_OK, 0);
    return FALSE;
  }
  IRoomHost* main = IRoomHost::GetInstance();
  if (main != nullptr)
    main->GetGameFrames().DeleteServerGameFrames(this);
  if (m_RoomLink.IsOpen()) {
    m_RoomLink.Close();
    m_State.dwServiceStatus = ServiceStatus_Closed;
  }
  // NOTE: either call destroys the window, which deletes the room.
  if (main == nullptr || !main->DeleteServerViewItem(this))
    DestroyWindow();
  // No member may be read here, since the object can already be deleted.
  return TRUE;
}

// Catches both keys before the dialog's own key handling, whichever control has the focus. Esc is
// swallowed; Enter becomes the send command and reaches OnCommand like a press of the send button.
BOOL CServerViewItem::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
    return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    PostMessage(WM_COMMAND, IDC_SEND_CHAT, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

// Runs as the window's last step and frees the object, so the room must have been created with new
// and the delete must stay last. The frames are deleted here too, because the window can be
// destroyed without passing through the close command.
void CServerViewItem::PostNcDestroy() {
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserLeft(nullptr, this);
  if (IRoomHost* main = IRoomHost::GetInstance())
    main->GetGameFrames().DeleteServerGameFrames(this);
  delete this;
}

// What the parts ask of the window.

void CServerViewItem::PostCloseRoom() {
  // Posted rather than sent: closing deletes the room and its parts, and a part that asks for it
  // must first be able to return from its own code.
  PostMessage(WM_COMMAND, CMD_CLOSE_ROOM, reinterpret_cast<LPARAM>(this));
}

void CServerViewItem::ActivateRoom() {
  if (IRoomHost* main = IRoomHost::GetInstance())
    main->GetRooms().ActiveServerViewItem(this);
}

void CServerViewItem::PostRoomCommand(UINT id) { PostMessage(WM_COMMAND, id, 0); }

int CServerViewItem::ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) {
  CInformation information(IRoomHost::GetOpenHostWindow());
  return information.ShowMessageBox(GetServerName(), text, type, seconds);
}

void CServerViewItem::InsertSystemString(LPCTSTR text) { m_ChatMessage.ShowSystemLine(text); }

int CServerViewItem::AskPlayGuide() {
  CDlgPlayGuide guide(this);
  return int(guide.DoModal());
}

// False covers three cases: no own user yet, a dialog left without OK, and a record that could not
// be sent. The user's shown title is not changed here.
bool CServerViewItem::ShowTitleDialog() {
  IClientUserItem* me = m_State.pMe;
  if (me == nullptr)
    return false;
  CDlgTitle dialog(me, this);
  if (dialog.DoModal() != IDOK)
    return false;
  const tagUserTitleChoice choice{me->GetUserID(), dialog.GetChosenTitle()};
  return m_Context.SendSocketData(MDM_GR_USER, SUB_GR_USER_TITLE, &choice, sizeof choice);
}

// Game frames.

LRESULT CServerViewItem::OnRoomOpenGame(WORD table, BYTE chair) {
  IRoomHost* main = IRoomHost::GetInstance();
  if (main == nullptr)
    return 0;
  // The frame is created before the channel is told that it is ready. Without a host neither
  // happens and the sender gets 0.
  main->GetGameFrames().CreateGameFrame(this, table);
  m_FrameChannel.OnGameFrameReady(table, chair);
  return 1;
}

// Answers 1 even when the table has no frame, so closing a table twice is not an error.
LRESULT CServerViewItem::OnRoomCloseGame(WORD table) {
  if (IRoomHost* main = IRoomHost::GetInstance())
    if (CGameFrame* frame = main->GetGameFrames().SearchGameFrame(this, table))
      main->GetGameFrames().DeleteGameFrame(frame);
  return 1;
}

// The control and the code are checked before the header is cast, because only item notifications
// such as these clicks carry the larger record. A click beside the rows has iItem -1: item stays
// null, nothing is called, and true still ends the handling.
bool CServerViewItem::OnGameListNotify(const NMHDR* header) {
  if (header == nullptr || header->idFrom != IDC_GAME_LIST)
    return false;
  if (header->code != NM_CLICK && header->code != NM_RCLICK && header->code != NM_DBLCLK)
    return false;
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
  const auto* item = row >= 0 ? reinterpret_cast<const tagGameListItem*>(m_GameListCtrl.GetItemData(row)) : nullptr;
  if (item == nullptr)
    return true;
  if (header->code == NM_CLICK)
    m_RoomSeating.OnTableListClick(*item);
  else if (header->code == NM_RCLICK)
    m_RoomSeating.OnTableListRClick(*item);
  else
    m_RoomSeating.OnTableListDblClick(*item);
  return true;
}

// The game list is served first, then double clicks on the other lists, then the user list's right
// click. Here the row is passed on unchecked, so the receiving part also gets -1 for a click on
// empty space.
BOOL CServerViewItem::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (OnGameListNotify(header))
    return TRUE;
  if (header != nullptr && header->code == NM_DBLCLK) {
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
    if (header->idFrom == IDC_MATCH_LIST) {
      m_MatchPages.OnMatchListDblClick(row);
      return TRUE;
    }
    if (header->idFrom == IDC_LECTURE_LIST) {
      m_MatchPages.OnLectureListDblClick(row);
      return TRUE;
    }
    if (header->idFrom == IDC_USER_LIST) {
      m_Users.OnUserListDblClick(row);
      return TRUE;
    }
  }
  if (header != nullptr && header->code == NM_RCLICK && header->idFrom == IDC_USER_LIST) {
    m_Users.OnUserListRClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}
