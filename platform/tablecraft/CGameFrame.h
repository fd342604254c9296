#pragma once
// The game-frame framework's frame of one table: what the lobby sets up, the
// table's users, the channel to the room, the game clock and the table chat
// with its pane.
//
// Channel records of the room: (1,2) a server's game message, (2,101) bring
// the window forward, (3,107) the user-right bits, (3,104) the end of the
// first push. Game messages (inside main 1, sub 2 from the room and main 1,
// sub 1 to it, as {WORD main, WORD sub, payload}):
// - main 100: game sub-commands, both ways;
// - main 200, sub 101 from the server: {BYTE game status, scene record};
//   status 0 is a free table, any other a running or reviewed game;
// - main 200, sub 2 to the server: the ready message.

#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/tablecraft/CGameFrameWnd.h"
#include "platform/tablecraft/CTableChatLog.h"
#include "platform/tablecraft/CTableChatPane.h"
#include "platform/tablecraft/IGameFrameService.h"
#include "platform/tablecraft/IGameMessageOutput.h"

class IServerViewItem;
class IClientUserItem;
class IGameLevelParser;
class IFaceItemControl;
class IProcessChannel;
class CGameFrameEngine;
class CGameFrameViewGDI;
class CGameFrameUserView;

constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
constexpr WORD SUB_GF_USER_READY = 2;
constexpr WORD SUB_GF_GAME_SCENE = 101;
constexpr BYTE GAME_SCENE_FREE = 0;

// The engine interface version the framework asks for.
constexpr DWORD VERSION_FRAME_ENGINE = 0x01000000;
// Clocks the framework reports beside those of SetGameClock.
constexpr WORD IDI_USER_OFFLINE = 555;
constexpr WORD IDI_USER_ONLINE = 556;

constexpr WORD MAX_TABLE_CHAIR = 4;
constexpr std::size_t ROOM_RULE_SIZE = 113;

class CGameFrame : public IGameFrameService, public IGameMessageOutput {
public:
  static constexpr UINT_PTR IDT_GAME_CLOCK = 1;
  static constexpr WORD INVALID_TABLE_ID = 0xFFFF;
  static constexpr WORD INVALID_CHAIR_ID = 0xFFFF;

  struct tagGameAttributes {
    WORD kindID = 0;
    WORD playerCount = 0;
    DWORD clientVersion = 0;
    HICON icon = nullptr;
    CString gameName;
  };

  explicit CGameFrame(IServerViewItem* room);
  ~CGameFrame() override;
  CGameFrame(const CGameFrame&) = delete;
  CGameFrame& operator=(const CGameFrame&) = delete;

  // Creates the window and the engine, then starts the engine.
  virtual bool InitInstance();
  virtual int ExitInstance();
  virtual HWND GetGameFrameWnd() const { return m_FrameWnd.GetSafeHwnd(); }
  virtual CGameFrameEngine* GetGameFrameEngine(DWORD version) = 0;

  // Set by the lobby before InitInstance.
  void SetTableID(WORD tableID) { m_wTableID = tableID; }
  void SetServerType(WORD serverType) { m_wServerType = serverType; }
  void SetRoomDefaultGameRule(BYTE matchRoom, const void* rule);
  void SetRoomGameMode(BYTE mode) { m_cbRoomGameMode = mode; }
  void SetSoundSwitch(BYTE on) { m_cbSoundSwitch = on; }
  void SetProcessChannel(IProcessChannel* channel) { m_pProcessChannel = channel; }
  void SetMainWindow(HWND mainWindow) { m_hMainWindow = mainWindow; }
  // The room's level parser: the frame's global module of kind 4 while the
  // frame runs.
  void SetGameLevelParser(IGameLevelParser* parser) { m_pGameLevelParser = parser; }
  // The program's face component; null draws no faces.
  void SetFaceItemControl(IFaceItemControl* faces) { m_pFaceItemControl = faces; }

  IServerViewItem* GetServerViewItem() const { return m_pServerViewItem; }
  WORD GetTableID() const { return m_wTableID; }
  WORD GetServerType() const { return m_wServerType; }
  BYTE GetMatchRoomFlag() const { return m_cbMatchRoom; }
  const BYTE* GetRoomDefaultGameRule() const { return m_cbRoomRule; }
  BYTE GetRoomGameMode() const { return m_cbRoomGameMode; }
  BYTE GetSoundSwitch() const { return m_cbSoundSwitch; }
  HWND GetMainWindow() const { return m_hMainWindow; }
  IGameLevelParser* GetGameLevelParser() const { return m_pGameLevelParser; }
  IFaceItemControl* GetFaceItemControl() const { return m_pFaceItemControl; }
  IGameMessageOutput* GetMessageOutput() const { return m_pMessageOutput; }

  // The table as the room reports it.
  void SetMeChairID(WORD chair) { m_wMeChairID = chair; }
  void SetLookonMode(bool lookon) { m_bLookonMode = lookon; }
  void SetMeUserItem(IClientUserItem* user) { m_pMeUserItem = user; }
  // The room's user-right bits (a set bit forbids: 0 playing, 1 looking on,
  // 2 whispering, 3 hall chat), from its configuration and its updates.
  void SetUserRight(DWORD userRight) { m_dwUserRight = userRight; }
  DWORD GetUserRight() const { return m_dwUserRight; }
  void SetTableUserItem(WORD chair, IClientUserItem* user);
  // A user of the room came or changed (null: gone from the room): a user
  // of this table takes his chair, or joins the lookers-on when he only
  // watches; a seated player whose status turns offline, or back, starts or
  // stops his offline countdown.
  void UpdateTableUser(DWORD userID, IClientUserItem* user);
  // A player's connection dropped or came back: the engine's offline clocks.
  void SetUserOffline(WORD chair, bool offline);
  // Whether that chair's offline countdown runs.
  bool IsUserOffline(WORD chair) const { return chair < MAX_TABLE_CHAIR && m_bChairOffline[chair]; }

  WORD GetMeChairID() const { return m_wMeChairID; }
  bool IsLookonMode() const { return m_bLookonMode; }
  IClientUserItem* GetMeUserItem() const { return m_pMeUserItem; }
  IClientUserItem* GetTableUserItem(WORD chair) const;
  const std::vector<IClientUserItem*>& GetLookonUserItems() const { return m_LookonUserItems; }
  // The clock place of a chair in the view: chair mod 2.
  WORD SwitchViewChairID(WORD chair) const { return static_cast<WORD>(chair % 2); }

  // A record from the room; false when it is refused.
  bool OnChannelData(WORD main, WORD sub, const void* data, WORD size);

  // Engine-side services.
  bool SendSocketData(WORD sub, const void* data, WORD size);
  bool SendUserReady(const void* data, WORD size);
  bool SetGameClock(WORD chair, UINT clockID, UINT seconds);
  bool KillGameClock(UINT clockID);
  int ShowMessageBox(LPCTSTR text, UINT type, UINT seconds);
  void ActiveGameFrame();

  // The running game clock, for the frame's own window and for tests.
  void OnGameClockTimer();
  bool GetGameClock(WORD& chair, UINT& clockID, UINT& seconds) const;
  UINT GetActivateCount() const { return m_nActivateCount; }
  const tagGameAttributes& GetGameAttributes() const { return m_GameAttributes; }
  const std::deque<tagChatLine>& GetChatLines() const { return m_ChatLog.GetLines(); }
  CTableChatPane* GetChatPane() { return &m_ChatPane; }
  CGameFrameEngine* GetFrameEngine() const { return m_pGameFrameEngine.get(); }
  HWND GetEngineWindow() const;

  // Views register themselves when they are constructed.
  void SetGameFrameView(CGameFrameViewGDI* view) { m_pGameFrameView = view; }
  void SetGameFrameUserView(CGameFrameUserView* view) { m_pGameFrameUserView = view; }
  CGameFrameViewGDI* GetGameFrameView() const { return m_pGameFrameView; }
  CGameFrameUserView* GetGameFrameUserView() const { return m_pGameFrameUserView; }

  // IGameFrameService
  bool SetGameAttributes(WORD kindID, WORD playerCount, DWORD clientVersion, HICON icon,
                         LPCTSTR gameName) override;
  IClientUserItem* GetSelfUserItem() override { return m_pMeUserItem; }
  IClientUserItem* SearchUserByID(DWORD userID) override;
  bool SendFrameData(WORD main, WORD sub, const void* data, WORD size) override;
  bool SendFrameCommand(WORD main, WORD sub) override;

  // IGameMessageOutput: the table chat of this frame.
  bool InsertSystemText(LPCTSTR text) override;
  bool InsertNoticeText(LPCTSTR text) override;
  bool InsertColorText(LPCTSTR text, COLORREF textColor, COLORREF backColor) override;

private:
  bool SendPacked(WORD main, WORD sub, const void* data, WORD size);
  bool AppendChatLine(tagChatLine line);
  bool OnSocketRecord(const void* data, WORD size);
  bool OnFrameRecord(WORD sub, BYTE* data, WORD size);
  // The players' panel and the game view draw the table's users.
  void RedrawUserViews();

  IServerViewItem* m_pServerViewItem;
  IProcessChannel* m_pProcessChannel = nullptr;
  IGameMessageOutput* m_pMessageOutput = this;
  IGameLevelParser* m_pGameLevelParser = nullptr;
  IFaceItemControl* m_pFaceItemControl = nullptr;
  bool m_bLevelParserRegistered = false;
  HWND m_hMainWindow = nullptr;

  WORD m_wTableID = INVALID_TABLE_ID;
  WORD m_wServerType = 0;
  BYTE m_cbMatchRoom = 0;
  BYTE m_cbRoomRule[ROOM_RULE_SIZE] = {};
  BYTE m_cbRoomGameMode = 0;
  BYTE m_cbSoundSwitch = 1;

  WORD m_wMeChairID = INVALID_CHAIR_ID;
  bool m_bLookonMode = false;
  IClientUserItem* m_pMeUserItem = nullptr;
  DWORD m_dwUserRight = 0;
  IClientUserItem* m_pTableUserItem[MAX_TABLE_CHAIR] = {};
  bool m_bChairOffline[MAX_TABLE_CHAIR] = {};
  std::vector<IClientUserItem*> m_LookonUserItems;

  bool m_bClockRunning = false;
  WORD m_wClockChair = 0;
  UINT m_nClockID = 0;
  UINT m_nClockSeconds = 0;

  UINT m_nActivateCount = 0;
  tagGameAttributes m_GameAttributes;
  CTableChatLog m_ChatLog;

  CGameFrameWnd m_FrameWnd{this};
  CTableChatPane m_ChatPane{&m_ChatLog};
  CGameFrameViewGDI* m_pGameFrameView = nullptr;
  CGameFrameUserView* m_pGameFrameUserView = nullptr;
  std::unique_ptr<CGameFrameEngine> m_pGameFrameEngine;
};
