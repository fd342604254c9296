#pragma once
// One entered game server: its window, its connection and protocol, its
// users and the channel to the game frames of its tables.

#include <memory>
#include <vector>

#include "lobby/base/CDlgStatus.h"
#include "lobby/base/CPlazaViewItem.h"
#include "lobby/base/IStatusViewSink.h"
#include "lobby/room/CAutoPairServerView.h"
#include "lobby/room/CDlgManageUser.h"
#include "lobby/room/CDlgPresent.h"
#include "lobby/room/CDlgRatedGame.h"
#include "lobby/room/CDlgServerManager.h"
#include "lobby/room/CDlgTrumpetEdit.h"
#include "lobby/room/CDlgWhisper.h"
#include "lobby/room/CGameLevelParserHelper.h"
#include "lobby/room/CGameListCtrl.h"
#include "lobby/room/CPlazaRosterlyHelper.h"
#include "lobby/room/CProcessManager.h"
#include "lobby/room/CRoomChatSender.h"
#include "lobby/room/CRoomFrameRelay.h"
#include "lobby/room/CRoomHallChat.h"
#include "lobby/room/CRoomLink.h"
#include "lobby/room/CRoomLogonRecords.h"
#include "lobby/room/CRoomManageAnswers.h"
#include "lobby/room/CRoomManageCommands.h"
#include "lobby/room/CRoomMenu.h"
#include "lobby/room/CRoomMatchRecords.h"
#include "lobby/room/CRoomNotices.h"
#include "lobby/room/CRoomPresents.h"
#include "lobby/room/CRoomSeating.h"
#include "lobby/room/CRoomServerConfig.h"
#include "lobby/room/CRoomSystemMessages.h"
#include "lobby/room/CRoomTrumpets.h"
#include "lobby/room/CRoomUserFlags.h"
#include "lobby/room/CRoomUserMenuCommands.h"
#include "lobby/room/CRoomUserRecords.h"
#include "lobby/room/CRoomUsers.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/CTableViewFrame.h"
#include "lobby/room/CUserListControl.h"
#include "lobby/room/CWndChatControl.h"
#include "lobby/room/IProcessManagerSink.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IRoomSeatingHost.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/RoomRecordTable.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/ServerRollMessageView.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/CDlgStore.h"
#include "lobby/services/CLectureListCtrl.h"
#include "lobby/services/CMatchListCtrl.h"
#include "lobby/services/IMatchPanelRoom.h"
#include "platform/cordwain/CExpressionControl.h"
#include "platform/cordwain/CFlashControl.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/cordwain/IFlashControlSink.h"
#include "platform/cordwain/IRichEditMessageSink.h"
#include "platform/frameloom/CEncircleBMP.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinEditEx.h"
#include "platform/frameloom/CSkinSplitter.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CWnd.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "protocol/GameListRecords.h"
#include "protocol/GameServerRecords.h"
#include "protocol/TrumpetRecords.h"

class CGameServerItem;
class CParameterGame;
class CParameterServer;

constexpr UINT IDD_SERVER_VIEW_ITEM = 169;
constexpr UINT IDC_TABLE_VIEW_FRAME = 101;
constexpr UINT IDC_USER_LIST = 1280;
constexpr std::size_t ROOM_DEFAULT_RULE_SIZE = sizeof(tagGameRuleInfo);

// Messages a room sends itself.
constexpr UINT WM_ROOM_OPEN_GAME = 0x592;   // WORD* table, BYTE* chair
constexpr UINT WM_ROOM_CLOSE_GAME = 0x593;  // WORD* table
constexpr UINT WM_ROOM_REMOVE = 0x594;

// Room timers.
constexpr UINT_PTR IDI_KEEP_ALIVE = 230;
constexpr UINT_PTR IDI_KEEP_ALIVE_ANSWER = 231;
constexpr UINT_PTR IDI_ONLINE_MINUTE = 18;
constexpr UINT TIME_KEEP_ALIVE = 180000;
constexpr UINT TIME_KEEP_ALIVE_ANSWER = 20000;
constexpr UINT TIME_ONLINE_MINUTE = 60000;

class CServerViewItem : public CDialog,
                        public IServerViewItem,
                        public ITCPSocketSink,
                        public IRosterlySink,
                        public IProcessManagerSink,
                        public IProcessChannel,
                        public IStatusViewSink,
                        public IFlashControlSink,
                        public IRichEditMessageSink,
                        public IRoomSeatingHost,
                        public ITableViewFrameSink,
                        public IGameListFrameSink,
                        public IRoomPanelHost,
                        public ISplitterEvent,
                        public IChatControlSink,
                        public IExpressionSink,
                        public IMatchPanelRoom,
                        public IRoomContext {
public:
  CServerViewItem();
  ~CServerViewItem() override;

  // The room's window from its dialog template, a child of the main
  // window, with its user manager and level parser. Throws a UTF-16 text
  // when a component is missing.
  BOOL Create(UINT templateId, CWnd* parent) override;
  // Takes the server and the game list's entry values, creates the socket
  // and connects. Throws a UTF-16 text when the room cannot be entered.
  void EnterRoom(CGameServerItem* serverItem, WORD entryValue, DWORD entryData);

  // IUnknownEx: releasing any interface deletes the room.
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // User menus (CServerViewItemUserMenu.cpp): the group menu for at most 16
  // users and the user menu for one; their commands act on the menu users.
  virtual void ShowGroupMenu(IClientUserItem** users, WORD count);
  virtual void ShowUserMenu(IClientUserItem* user);
  const CDArray<IClientUserItem*>& GetMenuUserItems() const { return m_MenuUserItems; }

  // Whisper windows (CRoomWhispers): opening a conversation with users, and
  // the window of a member set (made when create is set).
  static constexpr int MAX_WHISPER_WINDOWS = CRoomWhispers::MAX_WINDOWS;
  void WhisperToUsers(IClientUserItem** users, WORD count) { m_Whispers.WhisperToUsers(users, count); }
  CDlgWhisper* ActiveWhisperWnd(const DWORD* userIDs, WORD count, bool create) {
    return m_Whispers.ActiveWhisperWnd(userIDs, count, create);
  }
  CDlgWhisper* FindWhisperWnd(const DWORD* userIDs, WORD count) const {
    return m_Whispers.FindWhisperWnd(userIDs, count);
  }
  const CDArray<CDlgWhisper*>& GetWhisperWindows() const { return m_Whispers.GetWhisperWindows(); }

  // IServerViewItem
  WORD GetServerID() const override { return m_GameServer.wServerID; }
  WORD GetServerType() const override { return m_ServerConfig.GetServerType(); }
  LPCTSTR GetKindName() const override { return m_GameKind.szKindName; }
  LPCTSTR GetServerName() const override { return m_GameServer.szServerName; }
  DWORD GetServiceStatus() const override { return m_dwServiceStatus; }
  void SetServiceStatus(DWORD status) override { m_dwServiceStatus = status; }
  IClientUserItem* GetMeUserItem() const override { return m_pIMySelfUserItem; }
  IClientUserItem* SearchUserItem(DWORD userID) override;

  // What the server told the room (CRoomServerConfig).
  DWORD GetServerRule() const override { return m_ServerConfig.GetServerRule(); }
  DWORD GetUserRight() const { return m_ServerConfig.GetUserRight(); }
  DWORD GetMasterRight() const override { return m_ServerConfig.GetMasterRight(); }
  WORD GetTableCount() const { return m_ServerConfig.GetTableCount(); }
  WORD GetChairCount() const { return m_ServerConfig.GetChairCount(); }
  // Server time minus local time, in seconds.
  LONGLONG GetServerTimeSpan() const { return m_ServerConfig.GetServerTimeSpan(); }
  // The server-time label's text: the wall clock's local time plus the span.
  CString GetServerTimeText() const { return m_ServerConfig.GetServerTimeText(); }
  LPCTSTR GetKindProcessName() const override { return m_GameKind.szProcessName; }
  // The kind's module name up to its first '.', at most 31 characters.
  void GetKindModuleName(WCHAR (&name)[32]) const;
  IPlazaRosterly* GetPlazaRosterly() const override { return m_PlazaRosterlyHelper.GetInterface(); }
  CProcessManager* GetProcessManager() const override { return m_pProcessManager.get(); }
  IGameLevelParser* GetGameLevelParser() const override { return m_GameLevelParserHelper.GetInterface(); }
  // Users a game frame asked to refuse.
  const std::vector<DWORD>& GetRefuseUsers() const { return m_Users.GetRefuseUsers(); }

  // What each game frame of the room is given.
  const BYTE* GetDefaultGameRule() const {
    return reinterpret_cast<const BYTE*>(&m_ServerConfig.GetDefaultGameRule());
  }
  BYTE GetMatchRoomFlag() const { return m_ServerConfig.GetMatchRoomFlag(); }
  BYTE GetSeatingMode() const { return m_RoomSeating.GetRequestedGameKind(); }

  // The room's seats, grid and user list.
  CRoomSeating& GetRoomSeating() { return m_RoomSeating; }
  const CPlazaViewItem& GetPublicizePane() const { return m_PlatformPublicize; }
  CTableViewFrame& GetTableViewFrame() { return m_TableViewFrame; }
  // The table list, in the grid's place; made hidden.
  CGameListCtrl& GetGameListCtrl() { return m_GameListCtrl; }
  CUserListControl& GetUserListControl() { return m_UserListControl; }
  // What the main window asks of the room's tables.
  bool EditTablePassword(WORD table) { return m_RoomSeating.EditTablePassword(table); }
  bool EnsureVisibleTable(WORD table) { return m_TableViewFrame.EnsureVisibleTable(table); }
  bool PointOutChair(WORD table, WORD chair) { return m_TableViewFrame.PointOutChair(table, chair); }

  // The room's match panel and its match and lecture lists.
  CDlgMatch& GetDlgMatch() { return m_DlgMatch; }
  CMatchListCtrl& GetMatchListCtrl() override { return m_MatchListCtrl; }
  CLectureListCtrl& GetLectureListCtrl() { return m_LectureListCtrl; }
  // Sends the own seat conditions again (3,1), after the settings changed.
  void SendUserRule();
  // IRoomContext
  bool SendSocketData(WORD main, WORD sub, const void* data, WORD size) override {
    return SendSeatData(main, sub, data, size);
  }
  IClientUserItem* SearchRosterUser(DWORD userID) const override;
  IClientUserItem* GetMySelfRosterItem() const override;
  void SetMeUserItem(IClientUserItem* user) override { m_pIMySelfUserItem = user; }
  void OnUserRecordRefreshed(IClientUserItem* user) override;
  void RequestUserRecord(DWORD userID) override;
  bool RelayToTableFrames(WORD main, WORD sub, const void* data, WORD size) override {
    return m_FrameRelay.OnRoomGameData(main, sub, data, size);
  }
  void ActivateRoom() override;
  void StartService() override;
  void CloseConnection() override;
  void PostCloseRoom() override;
  void PostRoomCommand(UINT id) override;
  bool PassesChatFilter(IClientUserItem* sender) const override { return m_ChatSender.PassesChatFilter(sender); }

  // ITCPSocketSink
  bool OnSocketConnected(WORD socketID, INT errorCode) override;
  bool OnSocketClosed(WORD socketID, BYTE shutReason) override;
  bool OnSocketData(WORD socketID, tagUnitHead command, const void* data, WORD size) override;

  // IRosterlySink (CRoomUsers)
  void OnUserEnter(IClientUserItem* user) override { m_Users.OnUserEnter(user); }
  void OnUserLeave(IClientUserItem* user) override { m_Users.OnUserLeave(user); }
  void OnUserFaceChanged(IClientUserItem* user) override { m_Users.OnUserFaceChanged(user); }
  void OnUserAttribChanged(IClientUserItem* user) override { m_Users.OnUserAttribChanged(user); }
  void OnUserStatusChanged(IClientUserItem* user, const tagUserStatus& previous) override {
    m_Users.OnUserStatusChanged(user, previous);
  }
  void OnUserScoreChanged(IClientUserItem* user, const tagUserScore& previous) override {
    m_Users.OnUserScoreChanged(user, previous);
  }

  // IProcessManagerSink
  void OnGameFrameClosed(WORD table) override;
  // Whether the own user sits at or looks on at the table.
  bool IsMyFrameTable(WORD table) const { return m_FrameRelay.IsMyFrameTable(table); }
  void OnGameFrameReady(WORD table, BYTE chair) override;
  bool OnGameFrameData(WORD table, WORD main, WORD sub, const void* data, WORD size) override;

  // IProcessChannel: what a game frame sends to its room.
  bool SendData(WORD main, WORD sub, const void* data, WORD size) override;

  // IStatusViewSink
  void OnStatusCancel() override;
  // IFlashControlSink
  void OnFlashHide() override;
  CFlashControl& GetFlashControl() { return m_FlashControl; }

  // IRoomSeatingHost
  DWORD GetSeatServiceStatus() const override { return m_dwServiceStatus; }
  IClientUserItem* GetSeatSelfUser() const override { return m_pIMySelfUserItem; }
  DWORD GetSeatUserRight() const override { return GetUserRight(); }
  DWORD GetSeatServerRule() const override { return GetServerRule(); }
  bool IsSeatMatchRoom() const override { return GetMatchRoomFlag() != 0; }
  WORD GetSeatLookonFrameCount() const override;
  tagSeatRule GetSeatRule() const override;
  tagSeatUserFacts GetSeatUserFacts(IClientUserItem* user) const override;
  void ActiveSeatGameFrame(WORD table) override;
  void ShowSeatMessage(LPCWSTR text, UINT type, UINT seconds) override { ShowRoomMessage(text, type, seconds); }
  bool SendSeatData(WORD main, WORD sub, const void* data, WORD size) override;
  bool AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) override;
  bool GetServerTablePassword(WCHAR (&password)[TABLE_PASSWORD_LENGTH]) const override;
  int AskPlayGuide() override;
  void StartRatedSearch() override;
  void ShowSeatMenu(const tagSeatMenuItem* items, int count) override;

  // ITableViewFrameSink
  void OnDoubleHitTable(WORD) override {}
  void OnLButtonHitTable(WORD table, WORD chair) override { m_RoomSeating.OnLButtonHitTable(table, chair); }
  WORD OnRButtonHitTable(WORD table, WORD chair) override;
  void OnTableEvent(BYTE event) override { m_RoomSeating.OnTableEvent(event); }

  // IGameListFrameSink
  void OnGameItemLeave() override {}

  // IRoomPanelHost
  IClientUserItem* GetPanelSelfUser() const override { return m_pIMySelfUserItem; }
  bool SendPanelData(WORD main, WORD sub, const void* data, WORD size) override {
    return SendSeatData(main, sub, data, size);
  }
  WORD GetPanelServerID() const override { return GetServerID(); }
  IGameLevelParser* GetPanelLevelParser() const override { return GetGameLevelParser(); }

  // Online gifts: asks the server for the stages, whose reply shows them.
  void ShowOnlinePresent() { m_Presents.ShowOnlinePresent(); }
  CDlgPresent& GetDlgPresent() { return m_DlgPresent; }
  // Rated games: opens the search popup and, when asked, starts a search.
  void ShowRatedGame(bool startSearch);
  CDlgRatedGame& GetDlgRatedGame() { return m_DlgRatedGame; }
  // The props store: made at the first call, loads its data and is shown
  // or kept hidden.
  void ShowPropertyStore(BOOL show) { m_DlgStore.ShowStore(show != FALSE); }
  CDlgStore& GetDlgStore() { return m_DlgStore; }
  // Trumpets: the editor's text and colour as a small (18) or big (19) trumpet.
  bool SendTrumpet(WORD kind) { return m_Trumpets.SendTrumpet(kind); }
  CDlgTrumpetEdit& GetTrumpetEdit() { return m_DlgTrumpetEdit; }
  // Titles: the own user chooses the title he wears; true when the choice was sent.
  bool ShowTitleDialog();
  // Administration (CRoomManageCommands), for the room menu's commands;
  // each checks its right. OnManageCommand runs the one of a command id;
  // false for other ids.
  bool OnManageCommand(UINT id) { return m_ManageCommands.OnManageCommand(id); }
  void OnIssueMessage() { m_ManageCommands.OnIssueMessage(); }
  void OnRoomOptions() { m_ManageCommands.OnRoomOptions(); }
  void OnManageUsers() { m_ManageCommands.OnManageUsers(); }
  void OnCancelTable() { m_ManageCommands.OnCancelTable(); }
  void OnCancelAllGames() { m_ManageCommands.OnCancelAllGames(); }
  void OnSettleLeftoverBets() { m_ManageCommands.OnSettleLeftoverBets(); }
  void OnPublishGame() { m_ManageCommands.OnPublishGame(); }
  void OnAddRapidMatch() { m_ManageCommands.OnAddRapidMatch(); }
  CDlgManageUser& GetDlgManageUser() { return m_DlgManageUser; }
  // The auto-pair panel, a hidden child made with the room's window.
  CAutoPairServerView& GetAutoPairServerView() { return m_AutoPairServerView; }

  // The room window (CServerViewItemLayout.cpp): lays the window out for
  // a client size.
  void RectifyControl(int cx, int cy);
  // The same for the window's current client size.
  void RectifyRoomWindow();
  CRichEditMessage& GetHallMessageView() { return m_ChatMessage; }
  CRichEditMessage& GetSocietyMessageView() { return m_SocietyMessage; }
  CWndChatControl& GetChatControl() { return m_ChatControl; }
  ServerRollMessageView& GetRollMessageView() { return m_RollMessageView; }
  bool IsUserListHidden() const { return m_bUserListHidden != 0; }
  bool IsChatInputHidden() const { return m_bChatInputHidden != 0; }
  BYTE GetChatChannel() const { return m_cbChatChannel; }
  BYTE GetChatPage() const { return m_cbChatPage; }

  // ISplitterEvent
  void OnSplitterEvent(UINT controlID, INT x, INT y) override;
  // IChatControlSink (CServerViewItemChat.cpp)
  void OnChatTargetChanged(bool shown) override;
  // IExpressionSink: the picked expression joins the chat input.
  void OnExpressionSelect(const CExpression* expression, WORD notRead) override;
  // The expression picker, made at its first use.
  CExpressionControl* GetExpressionControl() const { return m_pExpressionControl.get(); }

  // Hall chat (CRoomChatSender): the checks of a hall message, which
  // record its time when it passes, and its request.
  bool CheckHallChat(LPCTSTR text, bool = false) { return m_ChatSender.CheckHallChat(text); }
  bool SendHallChat(BYTE channel, DWORD targetUserID, LPCTSTR text, COLORREF color) {
    return m_ChatSender.SendHallChat(channel, targetUserID, text, color);
  }

protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  // Binds the template's controls to their members and sets them up
  // (CServerViewItemLayout.cpp).
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;
  // Neither Enter nor Esc ends the room.
  void OnOK() override {}
  void OnCancel() override {}

  // A box captioned with the server name; answers the button pressed.
  int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) override;
  // A system line in the hall chat.
  void InsertSystemString(LPCTSTR text) override;
  // The channel object, made when the window is created.
  virtual std::unique_ptr<CProcessManager> CreateProcessManager();

  // A received record to the handler its row in the record table names
  // (RoomRecordTable.cpp); false refuses it.
  bool DispatchRoomRecord(const tagRoomRecord& record);
  // A bet notice (7,100).
  bool OnSubBetNotice(const BYTE* data);
  // What the panels do when the room's logon is done.
  void ResetPanelsOnLogon();
  void DestroyPopupPanels();

  tagGameKind m_GameKind{};
  tagGameServer m_GameServer{};
  DWORD m_dwServiceStatus = 0;
  IClientUserItem* m_pIMySelfUserItem = nullptr;

private:
  // The set-up of the template's controls and the windows made beside them.
  void InitRoomControls();
  // Buttons, the room menu and the menu users' commands
  // (CServerViewItemCommand.cpp): true when served, with OnCommand's result.
  bool OnRoomCommand(UINT id, BOOL& result);
  // In service, no seat pending, not playing and no match room (boxes).
  bool CanSeekSeat();
  void QuickSeat();
  // 0 hall, 1 society channel, 2 match list, 3 lecture list.
  void ShowChatPage(BYTE page);
  // The chat row's commands (CRoomChatSender, the expression picker here).
  bool OnChatCommand(UINT id);
  // EN_LINK of the message views; false for other notifications.
  bool OnChatLink(const NMHDR* header, LRESULT* result);
  // IRichEditMessageSink: a name's right click opens that user's menu.
  bool OnUserNameClicked(LPCTSTR nickName, LPARAM reserved) override;

  BYTE m_bInitialized = 0;
  BYTE m_bVerSplitterPlaced = 0;
  BYTE m_bHorSplitterPlaced = 0;
  BYTE m_bUserListHidden = 0;
  BYTE m_bChatInputHidden = 0;
  BYTE m_cbChatChannel = 1;
  BYTE m_cbChatPage = 0;
  CSkinButton m_btUserList;
  CSkinButton m_btQuitServer;
  CSkinButton m_btTableButton[3];
  CSkinButton m_btPlayButton[3];
  CSkinButton m_btChannelButton[2];
  CSkinButton m_btMatchButton;
  CSkinButton m_btLectureButton;
  CSkinButton m_btStatusButton[4];
  CSkinButton m_btSendChat;
  CSkinButton m_btChatPhrase;
  CSkinButton m_btChatButton[4];
  CSkinEditEx m_ChatInput;
  CSkinSplitter m_VorSplitter;
  CSkinSplitter m_HorSplitter;
  CStatic m_ServerTimeText;
  // The web publicity pane: the site's news page once the logon succeeded.
  CPlazaViewItem m_PlatformPublicize;
  // Created hidden and never shown: nothing plays in it.
  CFlashControl m_FlashControl;
  CRichEditMessage m_ChatMessage;
  CRichEditMessage m_SocietyMessage;
  CWndChatControl m_ChatControl;
  ServerRollMessageView m_RollMessageView;
  CEncircleBMP m_ChatEncircle;
  CEncircleBMP m_TableEncircle;
  CEncircleBMP m_UserListEncircle;
  CEncircleBMP m_PublicizeEncircle;
  std::unique_ptr<CExpressionControl> m_pExpressionControl;

  // The trumpet editor (CServerViewItemTrumpet.cpp).
  bool OnTrumpetCommand(UINT id);

  // Matches and lectures (CServerViewItemMatch.cpp).
  DWORD GetOwnServiceUserID() const;
  bool OnServiceCommand(UINT id);
  void OnNMDblclkMatchList(int row);
  void OnNMDblclkLectureList(int row);
  void OnCreateMatch();
  void OnCreateLecture();

  bool OnSubRequestFailure(const BYTE* data, WORD size);
  // The table list's clicks; false for other notifications.
  bool OnGameListNotify(const NMHDR* header);
  bool OnFrameCompanion(WORD sub, const BYTE* data, WORD size);
  LRESULT OnRoomOpenGame(WORD table, BYTE chair);
  LRESULT OnRoomCloseGame(WORD table);
  // Companion marks, from the menus and the whisper windows (CRoomUsers).
  LRESULT OnRoomSetFriend(IClientUserItem* user) { return m_Users.SwitchFriendMark(user) ? 1 : 0; }
  LRESULT OnRoomSetDetest(IClientUserItem* user) { return m_Users.SwitchDetestMark(user) ? 1 : 0; }
  // The user's settings for this room's kind and server.
  CParameterGame* m_pParameterGame = nullptr;
  CParameterServer* m_pParameterServer = nullptr;
  WORD m_wEnterParam = 0;
  DWORD m_dwEnterParam = 0;
  std::unique_ptr<CProcessManager> m_pProcessManager;
  CDlgStatus m_DlgStatus;
  CRoomLink m_RoomLink;
  CPlazaRosterlyHelper m_PlazaRosterlyHelper;
  CGameLevelParserHelper m_GameLevelParserHelper;
  // The grid comes before the seating that holds it.
  CTableViewFrame m_TableViewFrame;
  CRoomSeating m_RoomSeating{*this, m_TableViewFrame};
  CUserListControl m_UserListControl;
  // The users of the last user or group menu.
  CDArray<IClientUserItem*> m_MenuUserItems;
  // The user whose record the menu asked for; only that answer reopens it.
  DWORD m_dwUserInfoAskedID = 0;
  CMatchListCtrl m_MatchListCtrl;
  CLectureListCtrl m_LectureListCtrl;
  // After the lists: the panel's replies fill the match list.
  CDlgMatch m_DlgMatch;
  CGameListCtrl m_GameListCtrl;
  CDlgPresent m_DlgPresent;
  CDlgRatedGame m_DlgRatedGame;
  CDlgStore m_DlgStore;
  CDlgTrumpetEdit m_DlgTrumpetEdit;
  CAutoPairServerView m_AutoPairServerView;
  CDlgManageUser m_DlgManageUser;
  CRoomTrumpets m_Trumpets{*this, m_ChatMessage, m_DlgTrumpetEdit, m_DlgStore};
  CRoomNotices m_Notices{*this, m_TableViewFrame, m_RoomSeating};
  CRoomSystemMessages m_SystemMessages{*this, m_RollMessageView};
  CRoomMatchRecords m_MatchRecords{*this, *this, m_DlgMatch, m_LectureListCtrl};
  CRoomWhispers m_Whispers{*this, *this};
  CRoomPresents m_Presents{*this, *this, m_DlgPresent};
  CRoomHallChat m_HallChat{*this, m_ChatMessage, m_SocietyMessage};
  CRoomUserRecords m_UserRecords{*this, m_UserListControl, m_Whispers};
  CRoomManageAnswers m_ManageAnswers{*this};
  CRoomFrameRelay m_FrameRelay{*this};
  CRoomServerConfig m_ServerConfig{*this, m_TableViewFrame, m_Whispers, m_FrameRelay};
  CRoomLogonRecords m_LogonRecords{*this, m_ServerConfig, m_DlgStatus, m_PlatformPublicize};
  CRoomUsers m_Users{*this,
                     *this,
                     {m_UserListControl, m_TableViewFrame, m_ChatMessage, m_ChatControl, m_DlgRatedGame},
                     m_RoomSeating,
                     m_Whispers,
                     m_MenuUserItems};
  CRoomChatSender m_ChatSender{
      *this, m_ServerConfig, *this, m_ChatMessage,
      {m_ChatInput, m_ChatControl, m_btChatPhrase, m_btChatButton[1], m_btChatButton[2]}};
  CRoomManageCommands m_ManageCommands{*this,           *this,           *this,          m_ManageAnswers,
                                       m_DlgManageUser, m_TableViewFrame, m_MenuUserItems};
  CRoomUserMenuCommands m_UserMenuCommands{
      *this,         *this,         m_MenuUserItems, m_Whispers, m_RoomSeating, m_TableViewFrame, m_UserListControl,
      m_ChatMessage, m_ChatControl, m_ChatInput};
  CRoomUserFlags m_UserFlags{*this, m_btStatusButton};
  CRoomMenu m_RoomMenu{*this, *this, m_btTableButton[2]};
};
