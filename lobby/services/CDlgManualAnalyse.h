#pragma once
// The game-record browser: the records that the logon server keeps (the
// own games, another player's last 50 for a fee, a match's games or one
// bracket game) in a list; a selected record is loaded and replayed on a
// Renju board, stepped through, analysed and saved as a record file.

#include "game/CChessBoard.h"
#include "lobby/services/CManualListCtrl.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/frameloom/CSkinRichEdit.h"
#include "platform/mfc/CCriticalSection.h"
#include "protocol/ManualRecords.h"
#include "rules/CGameLogic.h"

class CDlgManualAnalyse : public CSkinDialog, public CMissionItem {
public:
  static constexpr UINT IDD_MANUAL_ANALYSE = 1211;
  static constexpr int IDC_CLOSE = 1212;
  static constexpr int IDC_MY_MANUALS = 1213;
  static constexpr int IDC_FIND_MANUALS = 1214;
  static constexpr int IDC_ANALYSE = 1215;
  static constexpr int IDC_SAVE = 1216;
  static constexpr int IDC_FIRST = 1220;
  static constexpr int IDC_LAST = 1221;
  static constexpr int IDC_PREVIOUS_FAST = 1222;
  static constexpr int IDC_PREVIOUS = 1223;
  static constexpr int IDC_NEXT = 1224;
  static constexpr int IDC_NEXT_FAST = 1225;
  static constexpr int IDC_GOTO = 1226;
  static constexpr int IDC_MANUAL_LIST = 1227;
  static constexpr int IDC_NICKNAME = 1058;
  static constexpr int IDC_NICKNAME_LABEL = 1107;
  static constexpr int IDC_STEP = 1123;
  static constexpr int IDC_INFORMATION = 1125;
  static constexpr UINT IDC_CHESS_BOARD = 10;
  static constexpr LONGLONG QUERY_FEE = 200;

  CDlgManualAnalyse();
  ~CDlgManualAnalyse() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void ResetManualView();
  void QueryMatchManuals(DWORD dwMatchID);
  void QueryMatchGameManuals(DWORD dwMatchID, DWORD dwBracketSlot);
  // The player whose records "查找对局" will ask for, also put in the edit.
  void SetQueryNickName(const WCHAR* pszNickName);

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  // The alternatives of the fifth move that an information text gives
  // after "5A=".
  static void ReadAlterations(const CString& information, CDArray<tagAlterationInfo>& alterations);

  WORD GetPendingRequest() const { return m_wRequestCode; }
  BYTE GetViewStep() const { return m_cbViewStep; }
  const CGameLogic& GetGameLogic() const { return m_GameLogic; }
  CChessBoard& GetChessBoard() { return m_ChessBoard; }
  CManualListCtrl& GetManualList() { return m_ManualList; }
  CMissionManager& GetMissionManagerObject() { return m_MissionManager; }
  LONGLONG GetPendingCharge() const { return m_lPendingCharge; }
  // The default name of a saved record: "player1 VS player2", or empty.
  CString GetDefaultFileName() const;
  // Writes the shown game to path, by its extension (.lib or .cm); false
  // when nothing was written.
  bool SaveManual(const CString& path);

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void ActivateMission();
  void StartRequest(WORD code);
  void OnBnClickedMyManuals();
  void OnBnClickedFindManuals();
  void OnBnClickedAnalyse();
  void OnBnClickedSave();
  void StepTo(int button);
  void ShowViewStep(BYTE step);
  bool OnManualRecord(const BYTE* pData, WORD wDataSize);
  void ShowBox(LPCTSTR text, UINT type, UINT seconds);
  void PlaceControls();

  // The resource module before the board was built (its constructor
  // switches to the game component's module).
  HINSTANCE m_hResourceModule;
  CMissionManager m_MissionManager;
  WORD m_wRequestCode = 0;
  WCHAR m_szQueryNickName[LEN_MANUAL_NAME] = {};
  DWORD m_dwManualID = 0;
  DWORD m_dwSecondValue = 0;
  DWORD m_dwBracketSlot = 0;
  CGameLogic m_GameLogic;
  BYTE m_cbViewStep = 0;
  WCHAR m_szPlayer1[LEN_MANUAL_NAME] = {};
  WCHAR m_szPlayer2[LEN_MANUAL_NAME] = {};
  CSkinButton m_btClose;
  CSkinButton m_btMyManuals;
  CSkinButton m_btFindManuals;
  CSkinButton m_btAnalyse;
  CSkinButton m_btSave;
  CSkinButton m_btStep[7];
  CSkinEdit m_edNickName;
  CSkinEdit m_edStep;
  CSkinRichEdit m_reInformation;
  CManualListCtrl m_ManualList;
  CChessBoard m_ChessBoard;
  LONGLONG m_lPendingCharge = 0;
  CCriticalSection m_DataLock;
};
