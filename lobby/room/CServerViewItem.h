#pragma once
// One entered game server: its window, its connection and protocol, its
// users and the channel to the game frames of its tables.

#include <memory>
#include <vector>

#include "lobby/base/CDlgStatus.h"
#include "lobby/base/CPlazaViewItem.h"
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
#include "lobby/room/CRoomContext.h"
#include "lobby/room/CRoomFrameChannel.h"
#include "lobby/room/CRoomFrameRelay.h"
#include "lobby/room/CRoomHallChat.h"
#include "lobby/room/CRoomLink.h"
#include "lobby/room/CRoomLogonRecords.h"
#include "lobby/room/CRoomManageAnswers.h"
#include "lobby/room/CRoomManageCommands.h"
#include "lobby/room/CRoomMatchPages.h"
#include "lobby/room/CRoomMatchRecords.h"
#include "lobby/room/CRoomMenu.h"
#include "lobby/room/CRoomNotices.h"
#include "lobby/room/CRoomPresents.h"
#include "lobby/room/CRoomSeating.h"
#include "lobby/room/CRoomSeatingContext.h"
#include "lobby/room/CRoomServerConfig.h"
#include "lobby/room/CRoomSystemMessages.h"
#include "lobby/room/CRoomTrumpets.h"
#include "lobby/room/CRoomUserFlags.h"
#include "lobby/room/CRoomUserMenuCommands.h"
#include "lobby/room/CRoomUserMenus.h"
#include "lobby/room/CRoomUserRecords.h"
#include "lobby/room/CRoomUsers.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/CTableViewFrame.h"
#include "lobby/room/CUserListControl.h"
#include "lobby/room/CWndChatControl.h"
#include "lobby/room/IRoomWindow.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/RoomParts.h"
#include "lobby/room/RoomRecordTable.h"
#include "lobby/room/RoomState.h"
#include "lobby/room/RoomViews.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/ServerRollMessageView.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/CDlgStore.h"
#include "lobby/services/CLectureListCtrl.h"
#include "lobby/services/CMatchListCtrl.h"
#include "platform/cordwain/CFlashControl.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/cordwain/IFlashControlSink.h"
#include "platform/frameloom/CEncircleBMP.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinEditEx.h"
#include "platform/frameloom/CSkinSplitter.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CWnd.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/GameListRecords.h"
#include "protocol/GameServerRecords.h"
#include "protocol/TrumpetRecords.h"

class CGameServerItem;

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
                        public ISplitterEvent,
                        public IFlashControlSink,
                        public IRoomWindow {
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

  // IUnknownEx: releasing any interface deletes the room; the parts' sinks
  // are answered by their ids.
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // IServerViewItem
  WORD GetServerID() const override { return m_State.server.wServerID; }
  WORD GetServerType() const override { return m_State.wServerType; }
  LPCTSTR GetKindName() const override { return m_State.kind.szKindName; }
  LPCTSTR GetServerName() const override { return m_State.server.szServerName; }
  DWORD GetServiceStatus() const override { return m_State.dwServiceStatus; }
  IClientUserItem* GetMeUserItem() const override { return m_State.pMe; }
  IClientUserItem* SearchUserItem(DWORD userID) override;

  // The room's parts, each with the interface it serves, and the window's
  // controls and panels.
  const tagRoomParts& GetParts() { return m_Parts; }
  const tagRoomViews& GetViews() { return m_Views; }
  const tagRoomPanes& GetPanes() const { return m_Panes; }

  // IRoomWindow
  int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) override;
  void InsertSystemString(LPCTSTR text) override;
  int AskPlayGuide() override;
  void ActivateRoom() override;
  void StartService() override;
  void PostCloseRoom() override;
  void PostRoomCommand(UINT id) override;
  // The room window (CServerViewItemLayout.cpp): lays the window out for
  // a client size, or for its current one.
  void RectifyControl(int cx, int cy);
  void RectifyRoomWindow() override;
  // Titles: the own user chooses the title he wears; true when the choice was sent.
  bool ShowTitleDialog();

  // ITCPSocketSink
  bool OnSocketConnected(WORD socketID, INT errorCode) override;
  bool OnSocketClosed(WORD socketID, BYTE shutReason) override;
  bool OnSocketData(WORD socketID, tagUnitHead command, const void* data, WORD size) override;

  // ISplitterEvent
  void OnSplitterEvent(UINT controlID, INT x, INT y) override;
  // IFlashControlSink
  void OnFlashHide() override;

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

  // The channel object, made when the window is created.
  virtual std::unique_ptr<CProcessManager> CreateProcessManager();

  tagRoomState m_State;

private:
  // The set-up of the template's controls and the windows made beside them.
  void InitRoomControls();
  // A received record to the handler its row in the record table names
  // (RoomRecordTable.cpp); false refuses it.
  bool DispatchRoomRecord(const tagRoomRecord& record);
  // Buttons, the room menu and the menu users' commands
  // (CServerViewItemCommand.cpp): true when served, with OnCommand's result.
  bool OnRoomCommand(UINT id, BOOL& result);
  // 0 hall, 1 society channel, 2 match list, 3 lecture list.
  void ShowChatPage(BYTE page);
  // The table list's clicks; false for other notifications.
  bool OnGameListNotify(const NMHDR* header);
  LRESULT OnRoomOpenGame(WORD table, BYTE chair);
  LRESULT OnRoomCloseGame(WORD table);

  BYTE m_bInitialized = 0;
  BYTE m_bVerSplitterPlaced = 0;
  BYTE m_bHorSplitterPlaced = 0;
  tagRoomPanes m_Panes;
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

  std::unique_ptr<CProcessManager> m_pProcessManager;
  CDlgStatus m_DlgStatus;
  CRoomLink m_RoomLink;
  CPlazaRosterlyHelper m_PlazaRosterlyHelper;
  CGameLevelParserHelper m_GameLevelParserHelper;
  CTableViewFrame m_TableViewFrame;
  CUserListControl m_UserListControl;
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

  // The parts. NOTE: some are handed parts declared after them; they keep
  // the reference and use it only once the room is made.
  CRoomContext m_Context{m_State,
                         *this,
                         {m_RoomLink, m_DlgStatus, m_PlazaRosterlyHelper, m_GameLevelParserHelper, m_pProcessManager,
                          m_ServerConfig}};
  CRoomUserMenus m_UserMenus{m_Context, *this, m_ChatControl, m_Users, {m_ChatMessage, m_SocietyMessage}};
  CRoomSeatingContext m_SeatingContext{m_Context, m_ServerConfig, *this, m_UserMenus, m_DlgRatedGame};
  CRoomSeating m_RoomSeating{m_SeatingContext, m_TableViewFrame};
  CRoomChatSender m_ChatSender{m_Context,
                               m_ServerConfig,
                               *this,
                               m_ChatMessage,
                               {m_ChatInput, m_ChatControl, m_btChatPhrase, m_btChatButton[1], m_btChatButton[2],
                                m_btChatButton[0]}};
  CRoomWhispers m_Whispers{m_Context, *this, m_UserMenus, m_ChatSender};
  CRoomFrameRelay m_FrameRelay{m_Context};
  CRoomTrumpets m_Trumpets{m_Context, *this, m_FrameRelay, m_ChatMessage, m_DlgTrumpetEdit, m_DlgStore};
  CRoomNotices m_Notices{m_Context, m_TableViewFrame, m_RoomSeating};
  CRoomSystemMessages m_SystemMessages{m_Context, m_RollMessageView};
  CRoomMatchPages m_MatchPages{m_Context, *this, m_DlgMatch, m_MatchListCtrl, m_LectureListCtrl};
  CRoomMatchRecords m_MatchRecords{m_Context, m_MatchPages, m_DlgMatch, m_LectureListCtrl};
  CRoomPresents m_Presents{m_Context, m_Context, m_DlgPresent};
  CRoomHallChat m_HallChat{m_Context, m_ChatSender, m_ChatMessage, m_SocietyMessage};
  CRoomUserRecords m_UserRecords{m_Context, m_UserListControl, m_Whispers, m_UserMenus};
  CRoomManageAnswers m_ManageAnswers{m_Context};
  CRoomServerConfig m_ServerConfig{m_Context, m_State, m_TableViewFrame, m_Whispers, m_FrameRelay};
  CRoomLogonRecords m_LogonRecords{m_Context, m_ServerConfig, m_DlgStatus, m_PlatformPublicize};
  CRoomUsers m_Users{m_Context,
                     *this,
                     {m_UserListControl, m_TableViewFrame, m_ChatMessage, m_ChatControl, m_DlgRatedGame},
                     m_RoomSeating,
                     m_Whispers,
                     m_UserMenus};
  CRoomManageCommands m_ManageCommands{m_Context,       m_Context,        *this,
                                       m_ManageAnswers, m_DlgManageUser, m_TableViewFrame,
                                       m_UserMenus.GetMenuUserItems()};
  CRoomUserMenuCommands m_UserMenuCommands{
      m_Context,       *this, m_UserMenus, m_Whispers, m_RoomSeating,
      m_TableViewFrame, m_UserListControl, m_ChatMessage, m_ChatControl, m_ChatInput};
  CRoomUserFlags m_UserFlags{m_Context, m_btStatusButton};
  CRoomMenu m_RoomMenu{m_Context, *this, m_btTableButton[2]};
  CRoomFrameChannel m_FrameChannel{m_Context,
                                   {m_FrameRelay, m_Trumpets, m_Users, m_Whispers, m_UserMenus, m_DlgRatedGame}};

  tagRoomParts m_Parts{m_Context, m_ServerConfig, m_RoomSeating, m_Users, m_UserMenus,
                       m_Whispers, m_ChatSender, m_Trumpets, m_Presents, m_ManageCommands,
                       m_FrameRelay, m_MatchPages, m_FrameChannel};
  tagRoomViews m_Views{m_PlatformPublicize, m_TableViewFrame, m_GameListCtrl, m_UserListControl,
                       m_DlgMatch, m_MatchListCtrl, m_LectureListCtrl, m_DlgPresent,
                       m_DlgRatedGame, m_DlgStore, m_DlgTrumpetEdit, m_DlgManageUser,
                       m_AutoPairServerView, m_FlashControl, m_ChatMessage, m_SocietyMessage,
                       m_ChatControl, m_RollMessageView};
};
