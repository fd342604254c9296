#pragma once
// The room's match panel: one match at a time on three pages (information
// and players, bracket, rules), with sign-up, quit, reward, records and
// flowers. Asks the logon server on main command 9 through a mission of
// its own; flowers and the manager's decisions go on the room's connection.

#include "containers/CDArray.h"
#include "lobby/services/CDlgMatchBar.h"
#include "lobby/services/CDlgMatchBrowser.h"
#include "lobby/services/CDlgMatchInfo.h"
#include "lobby/services/CDlgMatchTable.h"
#include "lobby/services/CMissionRequests.h"
#include "lobby/services/IMatchPanelRoom.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "protocol/MatchRecords.h"

constexpr UINT IDD_DLG_MATCH = 190;
constexpr UINT IDC_MATCH_BAR = 100;
constexpr UINT IDC_MATCH_CLOSE = 1210;
constexpr UINT IDC_MATCH_SIGN_UP = 1375;
constexpr UINT IDC_MATCH_QUIT = 1376;
constexpr UINT IDC_MATCH_VIEW_MANUALS = 1377;
constexpr UINT IDC_MATCH_REFRESH = 1378;
constexpr UINT IDC_MATCH_REWARD = 1379;
constexpr UINT IDB_MATCH_CLOSE = 393;

// Sent to the main window: wParam a DWORD* match id, lParam a DWORD* game
// number of the bracket or null for every game of the match.
constexpr UINT WM_SHOW_MATCH_MANUALS = 0xA95;

class CDlgMatch : public CSkinDialog, public CMissionItem {
public:
  CDlgMatch();
  ~CDlgMatch() override;

  // Set by the room before the panel's window is made.
  void SetServerViewItem(IMatchPanelRoom* room) { m_pServerViewItem = room; }
  IMatchPanelRoom* GetServerViewItem() const { return m_pServerViewItem; }

  void QueryMatchList();
  // The details of a match picked in the room's list; a manager gets the
  // match manager form on them.
  void QueryMatchInfo(DWORD matchID);
  // After the player confirmed: count flowers (1, 5 or 10) to a bracket player.
  void SendFlowers(DWORD receiverID, BYTE count);
  // The buttons, then the information and bracket pages.
  void UpdateMatchPanel();
  // Builds the request of that code now and activates the mission.
  void ActivateRequest(WORD requestCode);
  WORD GetPendingRequest() const { return m_wRequestCode; }

  // What the pages and the room read.
  const tagMatchInfo& GetMatchInfo() const { return m_MatchInfo; }
  const CDArray<tagMatchPlayerListItem>& GetPlayerList() const { return m_PlayerList; }
  bool IsSignedUp() const { return m_cbSignedUp != 0; }
  DWORD GetPlaceUserID(int place) const { return m_dwPlaceUserID[place]; }
  BYTE GetPlaceState(int place) const { return m_cbPlaceState[place]; }
  BYTE GetPlaceFlowers(int place) const { return m_cbPlaceFlowers[place]; }
  CString GetPlaceNickName(int place) const;
  // The place holding that user, -1 when none does.
  int SearchBracketPlace(DWORD userID) const;
  // A flower notice: the count grows by the given number (a byte).
  void AddPlaceFlowers(int place, BYTE count) { m_cbPlaceFlowers[place] = BYTE(m_cbPlaceFlowers[place] + count); }

  CDlgMatchBar& GetMatchBar() { return m_DlgMatchBar; }
  CDlgMatchInfo& GetInfoPage() { return m_DlgMatchInfo; }
  CDlgMatchTable& GetTablePage() { return m_DlgMatchTable; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}

  // The outside message box on the panel; answers the button pressed.
  virtual int ShowMatchMessage(LPCTSTR text, UINT type, UINT seconds);
  // The manager form on a copy of the match (editing mode); its result.
  virtual int RunMatchManager(tagMatchInfo& record);

private:
  void StartMission();
  // A follow-up request on the open link; it becomes the pending one.
  void SendMatchRequest(WORD sub, DWORD matchID);
  void SendManagerDecision(int result, const tagMatchInfo& record);
  DWORD GetOwnUserID() const;
  bool OnMatchList(const BYTE* data, WORD size);
  bool OnMatchDetails(const BYTE* data, WORD size);
  bool OnPlayerList(const BYTE* data, WORD size);
  bool OnPlayerListEnd(const BYTE* data, WORD size);
  bool OnSignUpResult(const BYTE* data, WORD size);
  bool OnQuitResult();
  bool OnMatchTable(const BYTE* data, WORD size);
  bool OnRewardGranted(const BYTE* data, WORD size);
  // A failure text of the server; shown when not empty, then concluded.
  void OnFailureText(const BYTE* data, WORD size, UINT seconds);
  void ConcludeMission();
  void OnSignUp();
  void OnQuit();
  void OnClaimReward();
  void OnViewManuals();
  void UpdateButtons();
  bool CanSignUp() const;

  BYTE m_cbSignedUp = 0;
  tagMatchInfo m_MatchInfo{};
  CDArray<tagMatchPlayerListItem> m_PlayerList;
  WCHAR m_szOwnSociety[11] = {};
  DWORD m_dwPlaceUserID[MATCH_PLACE_COUNT] = {};
  BYTE m_cbPlaceState[MATCH_PLACE_COUNT] = {};
  BYTE m_cbPlaceFlowers[MATCH_PLACE_COUNT] = {};
  WCHAR m_szPlaceNickName[MATCH_PLACE_COUNT][MATCH_NICKNAME_LENGTH] = {};
  BYTE m_cbOwnMasterOrder = 0;

  CDlgMatchBar m_DlgMatchBar;
  CSkinButton m_btClose;
  CSkinButton m_btSignUp;
  CSkinButton m_btQuit;
  CSkinButton m_btReward;
  CSkinButton m_btViewManuals;
  CSkinButton m_btRefresh;
  CDlgMatchBrowser m_DlgMatchBrowser;
  CDlgMatchInfo m_DlgMatchInfo;
  CDlgMatchTable m_DlgMatchTable;

  IMatchPanelRoom* m_pServerViewItem = nullptr;
  CMissionManager m_MissionManager;
  CMissionRequests m_Requests;
  WORD m_wRequestCode = 0;
  // The next details answer a pick: the details that the panel asks for by
  // itself (after a sign-up or a quit, on 刷新信息) open no form.
  bool m_bManagerFormAsked = false;
};
