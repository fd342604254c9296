#include "lobby/room/CServerViewItem.h"

#include <algorithm>
#include <cstring>

#include "lobby/base/CGameKindItem.h"
#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/CDlgTablePassword.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/RoomOwnUser.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/cordwain/CInformation.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/win32/WinDialog.h"

CServerViewItem::CServerViewItem() { m_DlgStatus.SetStatusViewSink(this); }

CServerViewItem::~CServerViewItem() {
  m_RoomLink.Close();
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  DestroyPopupPanels();
}

BOOL CServerViewItem::Create(UINT templateId, CWnd* parent) {
  if (!CDialog::Create(templateId, parent))
    return FALSE;
  if (!m_GameLevelParserHelper.CreateComponent())
    throw u"等级解释组件创建失败！";
  if (!m_PlazaRosterlyHelper.CreateComponent())
    throw u"用户管理组件创建失败！";
  m_FlashControl.CreateControl(this, CRect(0, 0, 300, 300), this);
  m_TableViewFrame.CreateTableFrame(this, IDC_TABLE_VIEW_FRAME,
                                    static_cast<IUnknownEx*>(static_cast<ITableViewFrameSink*>(this)));
  // The room opens on the table list; the grid is a button away.
  m_GameListCtrl.SetGameListFrameSink(this);
  m_TableViewFrame.SetGameListCtrl(&m_GameListCtrl);
  if (IRoomHost* main = IRoomHost::GetInstance())
    m_TableViewFrame.SetFaceItemControl(main->GetFaceItemControl());
  m_TableViewFrame.ShowWindow(SW_HIDE);
  m_AutoPairServerView.CreatePanel(this, this);
  // Beneath the template's controls: the upright splitter stays over the
  // panel's right edge.
  ::SetWindowPos(m_AutoPairServerView.GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_Users.InitUserListColor();
  m_bInitialized = 1;
  m_UserListControl.SetMySelfUserID(OwnUserID());
  m_pProcessManager = CreateProcessManager();
  m_pProcessManager->SetProcessManagerSink(
      this, static_cast<IProcessManagerSink*>(QueryInterface(IID_IProcessManagerSink, VER_IUnknownEx)));
  if (!m_PlazaRosterlyHelper->SetRosterlySink(static_cast<IRosterlySink*>(this)) ||
      !m_PlazaRosterlyHelper->SetUserInformation(&CUserInformation::GetInstance()))
    throw u"用户管理组件配置失败！";
  SetTimer(IDI_KEEP_ALIVE, TIME_KEEP_ALIVE, nullptr);
  SetTimer(IDI_ONLINE_MINUTE, TIME_ONLINE_MINUTE, nullptr);
  return TRUE;
}

std::unique_ptr<CProcessManager> CServerViewItem::CreateProcessManager() {
  return std::make_unique<CProcessManager>();
}

void CServerViewItem::EnterRoom(CGameServerItem* serverItem, WORD entryValue, DWORD entryData) {
  m_dwServiceStatus = ServiceStatus_Connecting;
  if (serverItem != nullptr) {
    if (serverItem->m_pGameKindItem != nullptr)
      m_GameKind = serverItem->m_pGameKindItem->m_GameKind;
    m_GameServer = serverItem->m_GameServer;
  }
  // Texts end within their arrays.
  m_GameKind.szKindName[LEN_KIND - 1] = 0;
  m_GameKind.szProcessName[LEN_PROCESS - 1] = 0;
  m_GameServer.szServerName[LEN_SERVER - 1] = 0;
  m_GameServer.szServerAddr[LEN_SERVER_ADDR - 1] = 0;
  m_wEnterParam = entryValue;
  m_dwEnterParam = entryData;
  if (CParameterGlobal* parameter = CParameterGlobal::GetInstance()) {
    m_pParameterGame = parameter->GetParameterGame(m_GameKind.wKindID);
    m_pParameterServer = parameter->GetParameterServer(m_GameServer.wServerID);
  }
  if (serverItem == nullptr || m_GameServer.wServerID == 0)
    throw u"很抱歉，此游戏房间已经关闭了，不允许继续进入！";
  if (!m_RoomLink.CreateSocket(static_cast<ITCPSocketSink*>(this)))
    throw u"无法创建网络连接组件，游戏房间进入失败！";
  if (!m_RoomLink.Connect(m_GameServer.szServerAddr, m_GameServer.wServerPort))
    throw u"游戏房间连接失败，请检查系统网络配置参数是否正确！";
  m_DlgStatus.ShowStatusWindow(u"正在进入游戏房间，请稍后...");
}

void CServerViewItem::Release() { delete this; }

void* CServerViewItem::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IServerViewItem)
    return static_cast<IServerViewItem*>(this);
  if (guid == IID_IUnknownEx)
    return static_cast<IUnknownEx*>(static_cast<IServerViewItem*>(this));
  if (guid == IID_ITCPSocketSink)
    return static_cast<ITCPSocketSink*>(this);
  if (guid == IID_IRosterlySink)
    return static_cast<IRosterlySink*>(this);
  if (guid == IID_IProcessManagerSink)
    return static_cast<IProcessManagerSink*>(this);
  if (guid == IID_ITableViewFrameSink)
    return static_cast<ITableViewFrameSink*>(this);
  if (guid == IID_IFlashControlSink)
    return static_cast<IFlashControlSink*>(this);
  if (guid == IID_IRichEditMessageSink)
    return static_cast<IRichEditMessageSink*>(this);
  return nullptr;
}

void CServerViewItem::OnFlashHide() { m_FlashControl.ShowControl(false); }

// Seats.

WORD CServerViewItem::GetSeatLookonFrameCount() const {
  IRoomHost* main = IRoomHost::GetInstance();
  return main != nullptr ? WORD(main->GetLookonFrameCount()) : 0;
}

tagSeatUserFacts CServerViewItem::GetSeatUserFacts(IClientUserItem* user) const {
  tagSeatUserFacts facts;
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  IClientUserItem* item = rosterly != nullptr && user != nullptr ? rosterly->SearchUserByUserID(user->GetUserID())
                                                                 : nullptr;
  if (item == nullptr)
    return facts;
  facts.cbCompanion = item->GetCompanion();
  facts.dWinRate = item->GetUserWinRate();
  facts.lScore = item->GetRatingScore();
  for (std::size_t slot = 0; slot < LOOKON_TABLE_SLOTS && slot < MAX_LOOKON_TABLE; ++slot)
    facts.wLookonTable[slot] = item->GetLookonTable(slot);
  return facts;
}

void CServerViewItem::ActiveSeatGameFrame(WORD table) {
  m_pProcessManager->SendProcessCommand(table, IPC_MAIN_CONTROL, IPC_SUB_ACTIVE);
}

bool CServerViewItem::SendSeatData(WORD main, WORD sub, const void* data, WORD size) {
  return m_RoomLink.Send(main, sub, data, size);
}

bool CServerViewItem::AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) {
  CDlgTablePassword dialog(this);
  dialog.SetPrompt(prompt);
  dialog.SetPassword(password);
  if (dialog.DoModal() != IDOK)
    return false;
  const LPCWSTR typed = dialog.GetPassword();
  std::fill(std::begin(password), std::end(password), WCHAR(0));
  for (WORD i = 0; typed != nullptr && i + 1 < TABLE_PASSWORD_LENGTH && typed[i] != 0; ++i)
    password[i] = typed[i];
  return true;
}

void CServerViewItem::ShowSeatMenu(const tagSeatMenuItem* items, int count) {
  CSkinMenu menu;
  if (count <= 0 || !menu.CreatePopupMenu())
    return;
  for (int i = 0; i < count; ++i)
    menu.AppendMenu(items[i].id, items[i].text);
  menu.TrackPopupMenu(this);
  menu.DestroyMenu();
}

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

WORD CServerViewItem::OnRButtonHitTable(WORD table, WORD chair) {
  if (table == INVALID_TABLE || chair == INVALID_CHAIR || chair == TABLE_ENTER_CHAIR)
    return 0xFFFF;
  if (IClientUserItem* user = m_TableViewFrame.GetClientUserItem(table, chair))
    ShowUserMenu(user);
  return 0;
}

IClientUserItem* CServerViewItem::SearchUserItem(DWORD userID) { return SearchRosterUser(userID); }

IClientUserItem* CServerViewItem::SearchRosterUser(DWORD userID) const {
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  return rosterly != nullptr ? rosterly->SearchUserByUserID(userID) : nullptr;
}

void CServerViewItem::GetKindModuleName(WCHAR (&name)[32]) const {
  std::fill(std::begin(name), std::end(name), WCHAR(0));
  for (std::size_t i = 0; i < 31 && i < std::size_t(LEN_PROCESS); ++i) {
    const WCHAR c = m_GameKind.szProcessName[i];
    if (c == 0 || c == u'.')
      break;
    name[i] = c;
  }
}

IClientUserItem* CServerViewItem::GetMySelfRosterItem() const {
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  if (rosterly == nullptr || m_pIMySelfUserItem == nullptr)
    return nullptr;
  return rosterly->SearchUserByUserID(m_pIMySelfUserItem->GetUserID());
}

// Window messages and commands.

LRESULT CServerViewItem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ROOM_OPEN_GAME:
      return OnRoomOpenGame(*reinterpret_cast<const WORD*>(wParam), *reinterpret_cast<const BYTE*>(lParam));
    case WM_ROOM_CLOSE_GAME:
      return OnRoomCloseGame(*reinterpret_cast<const WORD*>(wParam));
    case WM_ROOM_SET_FRIEND:
      return OnRoomSetFriend(reinterpret_cast<IClientUserItem*>(wParam));
    case WM_ROOM_SET_DETEST:
      return OnRoomSetDetest(reinterpret_cast<IClientUserItem*>(wParam));
    case WM_ROOM_REMOVE:
      if (IRoomHost* main = IRoomHost::GetInstance())
        main->DeleteServerViewItem(this);
      return 1;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnChatLink(reinterpret_cast<const NMHDR*>(lParam), &result))
        return result;
      return CDialog::WindowProc(message, wParam, lParam);
    }
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

BOOL CServerViewItem::OnCommand(WPARAM wParam, LPARAM lParam) {
  BOOL served = TRUE;
  if (OnRoomCommand(LOWORD(wParam), served))
    return served;
  if (OnChatCommand(LOWORD(wParam)) || OnServiceCommand(LOWORD(wParam)) || OnTrumpetCommand(LOWORD(wParam)) ||
      OnManageCommand(LOWORD(wParam)) || m_RoomSeating.OnTableListCommand(LOWORD(wParam)))
    return TRUE;
  if (LOWORD(wParam) != CMD_CLOSE_ROOM)
    return CDialog::OnCommand(wParam, lParam);
  if (m_dwServiceStatus != ServiceStatus_Closed && m_pIMySelfUserItem != nullptr &&
      m_pIMySelfUserItem->GetUserStatus() >= US_PLAYING) {
    ShowRoomMessage(u"您正在游戏中，暂时不能离开，请先结束当前游戏！", MB_OK, 0);
    return FALSE;
  }
  IRoomHost* main = IRoomHost::GetInstance();
  if (main != nullptr)
    main->DeleteServerGameFrames(this);
  if (m_RoomLink.IsOpen()) {
    m_RoomLink.Close();
    m_dwServiceStatus = ServiceStatus_Closed;
  }
  // NOTE: either call destroys the window, which deletes the room.
  if (main == nullptr || !main->DeleteServerViewItem(this))
    DestroyWindow();
  return TRUE;
}

BOOL CServerViewItem::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
    return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    PostMessage(WM_COMMAND, IDC_SEND_CHAT, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CServerViewItem::PostNcDestroy() {
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserLeft(nullptr, this);
  if (IRoomHost* main = IRoomHost::GetInstance())
    main->DeleteServerGameFrames(this);
  delete this;
}

void CServerViewItem::PostCloseRoom() {
  PostMessage(WM_COMMAND, CMD_CLOSE_ROOM, reinterpret_cast<LPARAM>(this));
}

void CServerViewItem::ActivateRoom() {
  if (IRoomHost* main = IRoomHost::GetInstance())
    main->ActiveServerViewItem(this);
}

void CServerViewItem::PostRoomCommand(UINT id) { PostMessage(WM_COMMAND, id, 0); }

void CServerViewItem::OnStatusCancel() { PostCloseRoom(); }

int CServerViewItem::ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) {
  CInformation information(IRoomHost::GetOpenHostWindow());
  return information.ShowMessageBox(GetServerName(), text, type, seconds);
}

void CServerViewItem::InsertSystemString(LPCTSTR text) { m_ChatMessage.ShowSystemLine(text); }

// Game frames.

LRESULT CServerViewItem::OnRoomOpenGame(WORD table, BYTE chair) {
  IRoomHost* main = IRoomHost::GetInstance();
  if (main == nullptr)
    return 0;
  main->CreateGameFrame(this, table);
  OnGameFrameReady(table, chair);
  return 1;
}

LRESULT CServerViewItem::OnRoomCloseGame(WORD table) {
  if (IRoomHost* main = IRoomHost::GetInstance())
    if (CGameFrame* frame = main->SearchGameFrame(this, table))
      main->DeleteGameFrame(frame);
  return 1;
}

void CServerViewItem::OnGameFrameReady(WORD table, BYTE) {
  IClientUserItem* me = GetMySelfRosterItem();
  if (!m_pProcessManager->SendServerConfig(table, me, GetUserRight(), GetMasterRight(), GetServerRule(), GetServerType(),
                                           m_GameServer, m_wEnterParam, m_dwEnterParam))
    return;
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  if (table != INVALID_TABLE && rosterly != nullptr) {
    for (WORD i = 0; IClientUserItem* user = rosterly->EnumUserItem(i); ++i)
      if (user->IsSitAtTable(table))
        m_pProcessManager->SendUserEnter(table, user);
    for (WORD i = 0; IClientUserItem* user = rosterly->EnumUserItem(i); ++i)
      if (user->IsLookonTable(table))
        m_pProcessManager->SendUserEnter(table, user);
  }
  m_pProcessManager->SendProcessCommand(table, IPC_MAIN_CONFIG, IPC_SUB_CONFIG_FINISH);
}

void CServerViewItem::OnGameFrameClosed(WORD table) {
  if (m_pIMySelfUserItem == nullptr || !m_RoomLink.IsOpen() || m_dwServiceStatus != ServiceStatus_ServiceIng)
    return;
  if (table != m_pIMySelfUserItem->GetTableID()) {
    IClientUserItem* me = GetMySelfRosterItem();
    for (std::size_t slot = 0; me != nullptr && slot < MAX_LOOKON_TABLE; ++slot)
      if (me->GetLookonTable(slot) == table) {
        const tagLookonStandUp request{table, me->GetLookonChair(slot)};
        m_RoomLink.Send(MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, &request, sizeof request);
        return;
      }
    return;
  }
  if (table == INVALID_TABLE)
    return;
  const tagUserStandUp request{table, m_pIMySelfUserItem->GetChairID(), 1};
  m_RoomLink.Send(MDM_GR_USER, SUB_GR_USER_STANDUP, &request, sizeof request);
}

bool CServerViewItem::SendData(WORD main, WORD sub, const void* data, WORD size) {
  return OnGameFrameData(INVALID_TABLE, main, sub, data, size);
}

bool CServerViewItem::OnGameFrameData(WORD, WORD main, WORD sub, const void* data, WORD size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  if (size > 0 && bytes == nullptr)
    return false;
  switch (main) {
    case IPC_MAIN_SOCKET:
      return sub == IPC_SUB_SOCKET_SEND && m_FrameRelay.RelayToServer(bytes, size);
    case IPC_MAIN_USER:
      return OnFrameCompanion(sub, bytes, size);
    case IPC_MAIN_PROPERTY:
      // A game window's trumpet (5,100).
      return sub == IPC_SUB_TRUMPET && m_Trumpets.OnFrameTrumpetRequest(bytes, size);
    default:
      return false;
  }
}

bool CServerViewItem::OnFrameCompanion(WORD sub, const BYTE* data, WORD size) {
  if (sub == IPC_SUB_RATED_GAME) {
    ShowRatedGame(false);
    return true;
  }
  const bool eight = sub == IPC_SUB_USER_ATTRIB || sub == IPC_SUB_USER_REFUSE || sub == IPC_SUB_USER_INFO;
  const bool four = sub == IPC_SUB_USER_WHISPER || sub == IPC_SUB_USER_FRIEND || sub == IPC_SUB_USER_DETEST;
  if (!(eight && size == 8) && !(four && size == 4))
    return false;
  DWORD userID = 0;
  std::memcpy(&userID, data, 4);
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  IClientUserItem* user = rosterly != nullptr ? rosterly->SearchUserByUserID(userID) : nullptr;
  if (user == nullptr)
    return true;
  switch (sub) {
    case IPC_SUB_USER_ATTRIB:
      m_Users.SetCompanion(user, data[4]);
      break;
    case IPC_SUB_USER_FRIEND:
      m_Users.SetCompanion(user, user->GetCompanion() == COMPANION_FRIEND ? COMPANION_NONE : COMPANION_FRIEND);
      break;
    case IPC_SUB_USER_DETEST:
      m_Users.SetCompanion(user, user->GetCompanion() == COMPANION_DETEST ? COMPANION_NONE : COMPANION_DETEST);
      break;
    case IPC_SUB_USER_REFUSE: {
      const tagFrameUserRequest request = ReadRoomRecord<tagFrameUserRequest>(data);
      m_Users.AddRefusedUser(userID);
      const tagUserRefuse refuse{userID, request.wValue};
      m_RoomLink.Send(MDM_GR_USER, SUB_GR_USER_REFUSE, &refuse, sizeof refuse);
      break;
    }
    case IPC_SUB_USER_INFO:
      // The reply reopens the user menu for him.
      m_MenuUserItems.RemoveAll();
      m_MenuUserItems.Add(user);
      RequestUserRecord(userID);
      break;
    default: {
      IClientUserItem* peer = user;
      if (m_dwServiceStatus == ServiceStatus_ServiceIng && user != m_pIMySelfUserItem &&
          (user->GetUserFlags() & USER_FLAG_NO_WHISPER) == 0)
        WhisperToUsers(&peer, 1);
      break;
    }
  }
  return true;
}
