#pragma once
// The lobby's main window: the game list on the left, the view area with
// its tab bar on the right; the receiver of platform events and of the
// lobby's frame messages, which it hands to its parts (CPlatformRooms,
// CPlatformGameFrames, CPlatformFrameLayout, ...). The parts take what they
// need of the window as its IPlatformFrameContext; callers reach a part
// through its accessor (docs/window-parts.md).

#include <memory>

#include "lobby/shell/CMissionDownload.h"
#include "lobby/shell/CMissionList.h"

#include "containers/CDArray.h"
#include "lobby/base/CPlazaViewItem.h"
#include "lobby/base/CServerListData.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/shell/CPlatformFrameControls.h"
#include "lobby/shell/CPlatformFrameLayout.h"
#include "lobby/shell/CPlatformHotKeys.h"
#include "lobby/shell/CPlatformGameFrames.h"
#include "lobby/shell/CPlatformManualBrowser.h"
#include "lobby/shell/CPlatformRooms.h"
#include "lobby/shell/CPlatformServiceWindows.h"
#include "lobby/shell/CPlatformSkinColour.h"
#include "lobby/shell/CPlatformSocietyWindow.h"
#include "lobby/shell/CPlatformTray.h"
#include "lobby/shell/CPlatformTreasureBox.h"
#include "lobby/shell/CPlatformWhisperQueue.h"
#include "lobby/shell/CPlatformWindowPlacement.h"
#include "lobby/shell/CServerListView.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "lobby/shell/ICustomFaceEvent.h"
#include "lobby/shell/IPlatformFrameContext.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/frameloom/ISplitterEvent.h"
#include "platform/mfc/CWnd.h"
#include "platform/tablecraft/GameFrameMessages.h"

class CDlgSociety;
class CMissionLogon;
class CDlgManualAnalyse;
class CGameServerItem;
class CServerViewItem;
class IUserOrderParser;
class ILogoItemControl;

// Services the own-user panel asks the main window for, with
// WM_SHOW_TREASURE_DIALOG.
constexpr UINT WM_SHOW_SEARCH_USER = 0x497;
// The rooms' second id for the same window.
constexpr UINT WM_SHOW_SEARCH_USER_ROOM = 0x498;
constexpr UINT WM_SHOW_COLLOCATE = 0x499;
// wParam: the address of four DWORDs, the own user's new treasure figures.
constexpr UINT WM_UPDATE_USER_TREASURE = 0xA90;
// Opens the password-recovery window from the logon window.
constexpr UINT WM_SHOW_FIND_PASSWORD = 0xA9A;
// wParam: the address of a WORD table id whose password the current room edits.
constexpr UINT WM_EDIT_TABLE_PASSWORD = 0x5F5;
// Sent only by outside programs; answered 1 and nothing more.
constexpr UINT WM_PLAZA_ACKNOWLEDGE = 0xDAD;
constexpr UINT CMD_SHOW_LOGON = 32774;
constexpr UINT CMD_SWITCH_ACCOUNT = 32778;

// The navigation column's commands (CPlatformFrameControls).
constexpr UINT IDM_WEB_SITE = 500;
constexpr UINT CMD_SHOW_SOCIETY = 501;
constexpr UINT IDM_SHOW_RANK_LIST = 502;
constexpr UINT IDM_SHOW_MANUAL = 503;
constexpr UINT IDM_SHOW_MATCH = 504;
constexpr UINT IDM_SHOW_LECTURE = 505;
constexpr UINT IDM_SHOW_STORE = 506;
constexpr UINT IDM_SHOW_PRESENT = 507;

constexpr UINT_PTR IDI_UPDATE_ONLINE = 16;
constexpr UINT_PTR IDI_UPDATE_SOUND = 110;
constexpr UINT TIME_UPDATE_ONLINE = 10000;
constexpr UINT TIME_UPDATE_SOUND = 10000;

class CPlatformFrame : public CWnd,
                       public ISplitterEvent,
                       public IViewItemEvent,
                       public ICustomFaceEvent,
                       public IRoomHost,
                       public IPlatformFrameContext {
public:
  CPlatformFrame();
  ~CPlatformFrame() override;

  static CPlatformFrame* GetInstance() { return m_pPlatformFrame; }

  // The parts. IRoomHost: the room tabs, the game frames and the hidden
  // whisper windows that received a message.
  CPlatformRooms& GetRooms() override { return m_Rooms; }
  CPlatformGameFrames& GetGameFrames() override { return m_GameFrames; }
  CPlatformWhisperQueue& GetWhisperHost() override { return m_WhisperQueue; }
  // The tray icon; its picture is kept while the boss key hides it.
  CPlatformTray& GetTray() { return m_Tray; }
  CPlatformManualBrowser& GetManualBrowser() { return m_ManualBrowser; }
  CPlatformServiceWindows& GetServiceWindows() { return m_ServiceWindows; }
  const CPlatformFrameLayout& GetLayout() const { return m_Layout; }
  const CPlatformWindowPlacement& GetPlacement() const { return m_Placement; }
  CPlatformSkinColour& GetSkinColour() { return m_SkinColour; }
  CPlatformFrameControls& GetControls() { return m_Controls; }

  // IRoomHost: a room's tab goes with it (CPlatformFrameRoomHost.cpp).
  bool DeleteServerViewItem(CServerViewItem* room) override;

  bool WebBrowse(LPCTSTR url, bool autoHide) override;

  // IPlatformFrameContext: what the parts need of the window.
  CWnd& GetFrameWindow() override { return *this; }
  CWndViewItemCtrl& GetViewItemCtrl() override { return m_WndViewItemCtrl; }
  CPlazaViewItem& GetPlazaViewItem() override { return m_PlazaViewItem; }
  bool IsLogonFinished() const override { return m_bLogonFinished != 0; }
  // The question and notice boxes the window and its parts show.
  int AskQuestion(LPCTSTR text, UINT type) override;
  void ShowNotice(LPCTSTR text, LPCTSTR title, UINT type, UINT seconds) override;

  CServerListData& GetServerListData() { return m_ServerListData; }
  DWORD GetOnlineTotal() const { return m_dwAllOnLineCount; }
  // Stores the shown online total; repaints when it changed.
  void SetOnlineTotal(DWORD total);
  CServerListView& GetServerListView() { return m_ServerListView; }
  // IRoomHost: the own user's panel lends the rooms its face control.
  CWndUserInfoCtrl& GetWndUserInfoCtrl() override { return m_WndUserInfoCtrl; }
  // The application's user-order parser, for the rooms' windows.
  void SetUserOrderParser(IUserOrderParser* parser) { m_pIUserOrderParser = parser; }
  IUserOrderParser* GetUserOrderParser() const override { return m_pIUserOrderParser; }
  // The application's logo item control, which the society windows draw with.
  void SetLogoItemControl(ILogoItemControl* control) { m_pILogoItemControl = control; }
  ILogoItemControl* GetLogoItemControl() const override { return m_pILogoItemControl; }
  CLogonMissionManager& GetLogonMissionManager() { return m_MissionManager; }
  CMissionList& GetMissionList() { return m_MissionList; }
  CMissionLogon& GetMissionLogon();
  // The society window (CPlatformSocietyWindow), made on first use.
  CDlgSociety& GetDlgSociety() override { return m_Society.Dialog(); }
  // IServiceHost: the open main window takes the service windows' notices.
  CWnd* GetHostWindow() override { return m_hWnd != nullptr ? this : nullptr; }
  // IRoomHost (CPlatformFrameRoomHost.cpp): the rooms reach the user search
  // and the server list through the window.
  void OnRoomUserChanged(IClientUserItem* user, CServerViewItem* room) override;
  void OnRoomUserLeft(IClientUserItem* user, CServerViewItem* room) override;
  void RequestServerList() override;

  // ISplitterEvent: a dragged splitter shows a hidden list again.
  void OnSplitterEvent(UINT controlID, INT x, INT y) override;

  // IViewItemEvent
  void OnViewItemActive(WORD index, void* data, BYTE type) override;

  // ICustomFaceEvent: the own user's face and the rooms' users.
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;
  bool OnEventSystemFace(DWORD userID, WORD faceID) override;
  bool OnEventCustomFace(DWORD userID, DWORD customID, const tagCustomFaceInfo& face) override;
  CMissionDownload& GetMissionDownload() { return m_MissionDownload; }

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  // The logon window.
  virtual void ShowLogonWindow();
  // The exit dialog's answer (CDlgEnquire).
  virtual INT_PTR AskExit();

private:
  // The commands of the frame's controls and of the tray menu
  // (CPlatformFrameCommands.cpp); false for others.
  bool OnFrameControlCommand(UINT id);
  void OnNavigation(UINT id);
  void MaximizeWindow();
  void RestoreWindow();
  void ToggleGameList();
  void ToggleListLock();
  void OpenWebSite();

  LRESULT OnDownloadCustomFace(WPARAM wParam, LPARAM lParam);
  // Runs the settings dialog; rooms in service hear of new settings.
  LRESULT OnShowCollocate();
  // Runs the user search window (CPlatformFrameSearch.cpp).
  LRESULT OnShowSearchUser();
  // After logon the exit dialog decides; true when the window closes now.
  bool ConfirmExit();
  LRESULT OnPlatformEvent(WORD event, DWORD data);
  // A new mail: the mailbox when the user wants it.
  LRESULT OnNewMailNotify();
  void RectifyControl(int cx, int cy);
  void OnShowFindPassword();
  void ShowGameList(bool show);

  DWORD m_dwAllOnLineCount = 0;
  BYTE m_bLogonFinished = 0;

  CPlatformFrameControls m_Controls;
  CPlatformWhisperQueue m_WhisperQueue{*this, [this](UINT iconId) { m_Tray.ChangeIcon(iconId, false); }};
  CPlatformTray m_Tray{*this, m_WhisperQueue};
  CPlatformWindowPlacement m_Placement{*this};
  CPlatformHotKeys m_HotKeys{*this, m_Placement, m_Tray, m_WhisperQueue};
  CPlatformFrameLayout m_Layout;

  CPlazaViewItem m_PlazaViewItem;
  CWndViewItemCtrl m_WndViewItemCtrl;
  IUserOrderParser* m_pIUserOrderParser = nullptr;
  ILogoItemControl* m_pILogoItemControl = nullptr;
  CServerListData m_ServerListData;
  // Destroyed before the store that reports to it.
  CServerListView m_ServerListView;
  CWndUserInfoCtrl m_WndUserInfoCtrl;
  // The manager outlives the missions inserted into it.
  CLogonMissionManager m_MissionManager;
  CMissionList m_MissionList;
  // Held by pointer: its records clash by name with the room's.
  std::unique_ptr<CMissionLogon> m_pMissionLogon;
  CPlatformManualBrowser m_ManualBrowser;
  // Other users' custom faces, on a manager of their own.
  CMissionManager m_DownloadMissionManager;
  CMissionDownload m_MissionDownload{m_DownloadMissionManager, this};
  CPlatformSkinColour m_SkinColour;

  CPlatformServiceWindows m_ServiceWindows;

  CPlatformSocietyWindow m_Society;
  // Late, so the game frames go before the rest of the window.
  CPlatformRooms m_Rooms{*this};
  CPlatformGameFrames m_GameFrames{*this, m_Rooms, m_WndUserInfoCtrl};
  CPlatformTreasureBox m_TreasureBox{*this, m_Rooms, m_WndUserInfoCtrl};

  static CPlatformFrame* m_pPlatformFrame;
};
