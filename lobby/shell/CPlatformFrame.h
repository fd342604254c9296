#pragma once
// The lobby's main window: the game list on the left, the view area with
// its tab bar on the right; the rooms and game frames it holds; the
// receiver of platform events and of the lobby's frame messages.

#include "lobby/shell/CMissionList.h"
#include <memory>

#include "lobby/shell/CPlazaViewItem.h"
#include "lobby/shell/CServerListData.h"
#include "lobby/shell/CServerListView.h"
#include "lobby/shell/CWndViewItemCtrl.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/mfc/CWnd.h"
#include "rules/CDArray.h"

class CGameFrame;
class CMissionLogon;
class CGameServerItem;
class CServerViewItem;
class IServerViewItem;

constexpr UINT WM_CLOSE_GAME_FRAME = 0x5F4;
constexpr UINT WM_ACTIVE_GAME_FRAME = 0x5FE;
constexpr UINT CMD_SHOW_LOGON = 32774;
constexpr UINT CMD_SWITCH_ACCOUNT = 32778;

constexpr UINT_PTR IDI_FLASH_TRAY = 10;
constexpr UINT_PTR IDI_UPDATE_ONLINE = 16;
constexpr UINT_PTR IDI_UPDATE_SOUND = 110;
constexpr UINT TIME_UPDATE_ONLINE = 10000;
constexpr UINT TIME_UPDATE_SOUND = 10000;
constexpr int IDHK_BOSS = 256;
constexpr int IDHK_WHISPER = 512;

class CPlatformFrame : public CWnd, public IViewItemEvent {
public:
  CPlatformFrame();
  ~CPlatformFrame() override;

  static CPlatformFrame* GetInstance() { return m_pPlatformFrame; }

  // Rooms.
  bool ActiveServerViewItem(CServerViewItem* room);
  bool DeleteServerViewItem(CServerViewItem* room);
  bool DeleteAllServerViewItem();
  CServerViewItem* SearchServerViewItem(WORD serverId) const;
  CServerViewItem* EnterServerItem(CGameServerItem* item);
  CServerViewItem* GetCurrentServerViewItem() const { return m_pServerViewItem; }
  int GetServerViewItemCount() const { return m_ServerViewItemArray.m_nElementCount; }
  void SetRoomEntryValues(WORD value, DWORD data) {
    m_wEntryValue = value;
    m_dwEntryData = data;
  }

  // Game frames; the list is guarded by the game-frame lock.
  CGameFrame* CreateGameFrame(CServerViewItem* room, WORD table);
  bool DeleteGameFrame(CGameFrame* frame);
  bool DeleteServerGameFrames(CServerViewItem* room);
  CGameFrame* SearchGameFrame(IServerViewItem* room, WORD table);
  int GetLookonFrameCount() const;
  int GetGameFrameCount() const { return m_GameFrameArray.m_nElementCount; }
  CGameFrame* GetCurrentGameFrame() const { return m_pGameFrame; }
  CCriticalSection& GetGameFrameLock() { return m_GameFrameLock; }

  bool WebBrowse(LPCTSTR url, bool autoHide);

  CWndViewItemCtrl& GetViewItemCtrl() { return m_WndViewItemCtrl; }
  CPlazaViewItem& GetPlazaViewItem() { return m_PlazaViewItem; }
  CServerListData& GetServerListData() { return m_ServerListData; }
  DWORD GetOnlineTotal() const { return m_dwAllOnLineCount; }
  // Stores the shown online total; repaints when it changed.
  void SetOnlineTotal(DWORD total);
  CServerListView& GetServerListView() { return m_ServerListView; }
  CLogonMissionManager& GetLogonMissionManager() { return m_MissionManager; }
  CMissionList& GetMissionList() { return m_MissionList; }
  CMissionLogon& GetMissionLogon();
  bool IsGameListHidden() const { return m_bHideGameList != 0; }
  // Set by platform event 1, cleared by event 2.
  bool IsLogonFinished() const { return m_bLogonFinished != 0; }

  // IViewItemEvent
  void OnViewItemActive(WORD index, void* data, BYTE type) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  // Hooks for what another window provides: the logon window and the
  // question boxes.
  virtual void ShowLogonWindow();
  virtual int AskQuestion(LPCTSTR text, UINT type);
  virtual void ShowNotice(LPCTSTR text, LPCTSTR title, UINT type, UINT seconds);

private:
  LRESULT OnPlatformEvent(WORD event, DWORD data);
  LRESULT OnCloseGameFrame(CGameFrame* frame);
  void OnCloseGameFrameCommand(CGameFrame* frame);
  CServerViewItem* RoomOfFrame(const CGameFrame* frame) const;
  bool IsPlayingAt(const CServerViewItem* room, WORD table) const;
  void RemoveGameFrameAt(int index);
  void RectifyControl(int cx, int cy);
  void ShowGameList(bool show);

  BYTE m_bMaximize = 0;
  BYTE m_bRectify = 0;
  CRect m_rcNormalSize;
  DWORD m_dwAllOnLineCount = 0;
  BYTE m_bWhisperIcon = 0;
  BYTE m_bHideGameList = 0;
  BYTE m_bLockGameList = 0;
  int m_nSplitterX = 0;
  BYTE m_bLogonFinished = 0;

  CPlazaViewItem m_PlazaViewItem;
  CWndViewItemCtrl m_WndViewItemCtrl;
  CServerListData m_ServerListData;
  // Destroyed before the store that reports to it.
  CServerListView m_ServerListView;
  // The manager outlives the missions inserted into it.
  CLogonMissionManager m_MissionManager;
  CMissionList m_MissionList;
  // Held by pointer: its records clash by name with the room's.
  std::unique_ptr<CMissionLogon> m_pMissionLogon;

  CServerViewItem* m_pServerViewItem = nullptr;
  CGameFrame* m_pGameFrame = nullptr;
  CDArray<CServerViewItem*> m_ServerViewItemArray;
  CDArray<CGameFrame*> m_GameFrameArray;
  CCriticalSection m_GameFrameLock;
  WORD m_wEntryValue = 0;
  DWORD m_dwEntryData = 0;

  static CPlatformFrame* m_pPlatformFrame;
};
