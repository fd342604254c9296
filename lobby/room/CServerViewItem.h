#pragma once
// One entered game server: its window, its connection and protocol, its
// users and the channel to the game frames of its tables.

#include <memory>
#include <vector>

#include "lobby/room/CGameLevelParserHelper.h"
#include "lobby/room/CPlazaRosterlyHelper.h"
#include "lobby/room/CProcessManager.h"
#include "lobby/room/CRoomSeating.h"
#include "lobby/room/CTableViewFrame.h"
#include "lobby/room/CUserListControl.h"
#include "lobby/room/GameServerRecords.h"
#include "lobby/room/IProcessManagerSink.h"
#include "lobby/room/IRoomSeatingHost.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/shell/CDlgStatus.h"
#include "lobby/shell/CTCPSocketHelper.h"
#include "lobby/shell/GameListRecords.h"
#include "lobby/shell/IStatusViewSink.h"
#include "platform/mfc/CWnd.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "platform/tablecraft/IProcessChannel.h"

class CGameServerItem;

constexpr UINT IDD_SERVER_VIEW_ITEM = 169;
constexpr UINT IDC_TABLE_VIEW_FRAME = 101;
constexpr UINT IDC_USER_LIST = 1280;
constexpr int ROOM_USER_LIST_WIDTH = 200;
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

class CServerViewItem : public CWnd,
                        public IServerViewItem,
                        public ITCPSocketSink,
                        public IRosterlySink,
                        public IProcessManagerSink,
                        public IProcessChannel,
                        public IStatusViewSink,
                        public IRoomSeatingHost,
                        public ITableViewFrameSink {
public:
  CServerViewItem();
  ~CServerViewItem() override;

  // The room's window, a child of the main window, with its user manager
  // and level parser. Throws a UTF-16 text when a component is missing.
  BOOL Create(UINT templateId, CWnd* parent);
  // Takes the server and the game list's entry values, creates the socket
  // and connects. Throws a UTF-16 text when the room cannot be entered.
  void EnterRoom(CGameServerItem* serverItem, WORD entryValue, DWORD entryData);

  // IUnknownEx: releasing any interface deletes the room.
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // IServerViewItem
  WORD GetServerID() const override { return m_GameServer.wServerID; }
  WORD GetServerType() const override { return m_wServerType; }
  LPCTSTR GetKindName() const override { return m_GameKind.szKindName; }
  LPCTSTR GetServerName() const override { return m_GameServer.szServerName; }
  DWORD GetServiceStatus() const override { return m_dwServiceStatus; }
  IClientUserItem* GetMeUserItem() const override { return m_pIMySelfUserItem; }
  IClientUserItem* SearchUserItem(DWORD userID) override;

  DWORD GetServerRule() const { return m_dwServerRule; }
  DWORD GetUserRight() const { return m_dwUserRight; }
  DWORD GetMasterRight() const { return m_dwMasterRight; }
  WORD GetTableCount() const { return m_wTableCount; }
  WORD GetChairCount() const { return m_wChairCount; }
  // Server time minus local time, in seconds.
  LONGLONG GetServerTimeSpan() const { return m_lServerTimeSpan; }
  // The kind's module name up to its first '.', at most 31 characters.
  void GetKindModuleName(WCHAR (&name)[32]) const;
  IPlazaRosterly* GetPlazaRosterly() const { return m_PlazaRosterlyHelper.GetInterface(); }
  IGameLevelParser* GetGameLevelParser() const { return m_GameLevelParserHelper.GetInterface(); }
  CProcessManager* GetProcessManager() const { return m_pProcessManager.get(); }
  // Seconds of the clock when the room entered service.
  DWORD GetLastHallChatTime() const { return m_tLastHallChat; }
  // Users a game frame asked to refuse.
  const std::vector<DWORD>& GetRefuseUsers() const { return m_RefuseUsers; }

  // What each game frame of the room is given.
  const BYTE* GetDefaultGameRule() const { return reinterpret_cast<const BYTE*>(&m_RoomDefaultRule); }
  BYTE GetMatchRoomFlag() const { return m_cbMatchRoom; }
  BYTE GetSeatingMode() const { return m_RoomSeating.GetRequestedGameKind(); }

  // The room's seats, grid and user list.
  CRoomSeating& GetRoomSeating() { return m_RoomSeating; }
  CTableViewFrame& GetTableViewFrame() { return m_TableViewFrame; }
  CUserListControl& GetUserListControl() { return m_UserListControl; }
  // What the main window asks of the room's tables.
  bool EditTablePassword(WORD table) { return m_RoomSeating.EditTablePassword(table); }
  bool EnsureVisibleTable(WORD table) { return m_TableViewFrame.EnsureVisibleTable(table); }
  bool PointOutChair(WORD table, WORD chair) { return m_TableViewFrame.PointOutChair(table, chair); }

  // ITCPSocketSink
  bool OnSocketConnected(WORD socketID, INT errorCode) override;
  bool OnSocketClosed(WORD socketID, BYTE shutReason) override;
  bool OnSocketData(WORD socketID, tagUnitHead command, const void* data, WORD size) override;

  // IRosterlySink
  void OnUserEnter(CClientUserItem* user) override;
  void OnUserLeave(CClientUserItem* user) override;
  void OnUserFaceChanged(CClientUserItem* user) override;
  void OnUserAttribChanged(CClientUserItem* user) override;
  void OnUserStatusChanged(CClientUserItem* user, const tagUserStatus& previous) override;
  void OnUserScoreChanged(CClientUserItem* user, const tagUserScore& previous) override;

  // IProcessManagerSink
  void OnGameFrameClosed(WORD table) override;
  void OnGameFrameReady(WORD table, BYTE chair) override;
  bool OnGameFrameData(WORD table, WORD main, WORD sub, const void* data, WORD size) override;

  // IProcessChannel: what a game frame sends to its room.
  bool SendData(WORD main, WORD sub, const void* data, WORD size) override;

  // IStatusViewSink
  void OnStatusCancel() override;

  // IRoomSeatingHost
  DWORD GetSeatServiceStatus() const override { return m_dwServiceStatus; }
  IClientUserItem* GetSeatSelfUser() const override { return m_pIMySelfUserItem; }
  DWORD GetSeatUserRight() const override { return m_dwUserRight; }
  DWORD GetSeatServerRule() const override { return m_dwServerRule; }
  bool IsSeatMatchRoom() const override { return m_cbMatchRoom != 0; }
  WORD GetSeatLookonFrameCount() const override;
  tagSeatRule GetSeatRule() const override { return tagSeatRule{}; }
  tagSeatUserFacts GetSeatUserFacts(IClientUserItem* user) const override;
  void ActiveSeatGameFrame(WORD table) override;
  void ShowSeatMessage(LPCWSTR text, UINT type, UINT seconds) override { ShowRoomMessage(text, type, seconds); }
  bool SendSeatData(WORD main, WORD sub, const void* data, WORD size) override;
  bool AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) override;
  bool GetServerTablePassword(WCHAR (&)[TABLE_PASSWORD_LENGTH]) const override { return false; }
  int AskPlayGuide() override;
  void StartRatedSearch() override {}

  // ITableViewFrameSink
  void OnDoubleHitTable(WORD) override {}
  void OnLButtonHitTable(WORD table, WORD chair) override { m_RoomSeating.OnLButtonHitTable(table, chair); }
  WORD OnRButtonHitTable(WORD table, WORD chair) override;
  void OnTableEvent(BYTE event) override { m_RoomSeating.OnTableEvent(event); }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

  // A box captioned with the server name; answers the button pressed.
  virtual int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds);
  // A system line in the hall chat.
  virtual void InsertSystemString(LPCTSTR text);
  // The channel object, made when the window is created.
  virtual std::unique_ptr<CProcessManager> CreateProcessManager();

  // Protocol handlers by main command; false refuses the record.
  bool OnSocketMainLogon(WORD sub, const BYTE* data, WORD size);
  bool OnSocketMainConfig(WORD sub, const BYTE* data, WORD size);
  bool OnSocketMainUser(WORD sub, const BYTE* data, WORD size);
  bool OnSocketMainStatus(WORD sub, const BYTE* data, WORD size);
  bool OnSocketMainManage(WORD sub, WORD size);
  bool OnSocketMainBet(WORD sub, const BYTE* data, WORD size);
  bool OnSocketMainMatch(WORD sub, WORD size);
  bool OnSocketMainLecture(WORD sub);
  bool OnSocketMainSystem(WORD sub, const BYTE* data, WORD size);
  bool OnRoomGameData(WORD main, WORD sub, const BYTE* data, WORD size);

  tagGameKind m_GameKind{};
  tagGameServer m_GameServer{};
  WORD m_wServerType = 0;
  DWORD m_dwServerRule = 0;
  DWORD m_dwServiceStatus = 0;
  IClientUserItem* m_pIMySelfUserItem = nullptr;

private:
  void SendRoomLogon();
  // Closes the status window and the socket; the room is closed.
  void CloseConnection();
  void PostCloseRoom();
  // The own user as the user manager keeps it; null when unknown.
  CClientUserItem* GetMySelfRosterItem() const;
  // The own table and the watched tables, the own table first.
  int GetFrameTables(WORD (&tables)[1 + MAX_LOOKON_TABLE]) const;
  bool OnLogonSuccess(const BYTE* data, WORD size);
  bool OnLogonFailure(const BYTE* data, WORD size);
  void OnLogonFinish();
  bool OnUpdateNotify(const BYTE* data, WORD size);
  bool OnServerConfig(const BYTE* data, WORD size);
  bool OnServerTime(const BYTE* data, WORD size);
  bool OnUserRight(const BYTE* data, WORD size);
  bool OnUserCome(const BYTE* data, WORD size);
  bool OnUserScore(const BYTE* data, WORD size);
  bool OnUserStatus(const BYTE* data, WORD size);
  bool OnRequestFailure(const BYTE* data, WORD size);
  bool OnSystemMessage(const BYTE* data, WORD size);
  bool OnSystemAction(const BYTE* data, WORD size);
  bool RelayToServer(const BYTE* data, WORD size);
  bool OnFrameCompanion(WORD sub, const BYTE* data, WORD size);
  void SetUserCompanion(CClientUserItem* user, BYTE companion);
  LRESULT OnRoomOpenGame(WORD table, BYTE chair);
  LRESULT OnRoomCloseGame(WORD table);
  // The user list's rows: ids from 0x0FFFFFFF and master order 5 up are hidden.
  static bool IsListedUser(const IClientUserItem* user);
  void InitUserListColor();
  // Empties the chair when the grid shows that user on it.
  void ClearGridChair(WORD table, WORD chair, IClientUserItem* user);

  DWORD m_tLastHallChat = 0;
  DWORD m_dwUserRight = 0;
  DWORD m_dwMasterRight = 0;
  WORD m_wEnterParam = 0;
  DWORD m_dwEnterParam = 0;
  WORD m_wTableCount = 0;
  WORD m_wChairCount = 0;
  std::unique_ptr<CProcessManager> m_pProcessManager;
  CDlgStatus m_DlgStatus;
  CTCPSocketHelper m_TCPSocketHelper;
  CPlazaRosterlyHelper m_PlazaRosterlyHelper;
  CGameLevelParserHelper m_GameLevelParserHelper;
  BYTE m_bKeepAliveAnswered = 1;
  LONGLONG m_lServerTimeSpan = 0;
  std::vector<DWORD> m_RefuseUsers;
  tagGameRuleInfo m_RoomDefaultRule{};
  BYTE m_cbMatchRoom = 0;
  // The grid comes before the seating that holds it.
  CTableViewFrame m_TableViewFrame;
  CRoomSeating m_RoomSeating{*this, m_TableViewFrame};
  CUserListControl m_UserListControl;
};
