#pragma once
// The rank list window: eight player rankings by tab, each the top 50 as
// the logon server computes them (main 5, sub 200, through a mission of
// its own). The main window makes it once and shows it.

#include "lobby/services/CUserRankListCtrl.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "platform/mfc/CStatic.h"
#include "protocol/RankRecords.h"

constexpr UINT IDD_DLG_RANK_LIST = 189;
constexpr UINT IDC_RANK_CLOSE = 1210;
constexpr UINT IDC_RANK_TAB = 1422;
constexpr UINT IDC_RANK_LIST = 1119;
constexpr UINT IDC_RANK_INFO = 1122;
constexpr UINT IDC_RANK_REFRESH_NOTE = 1091;

class CDlgRankList : public CSkinDialog, public CMissionItem {
public:
  static constexpr int TAB_COUNT = 8;

  CDlgRankList();
  ~CDlgRankList() override;

  WORD GetPendingRequest() const { return m_wRequestCode; }
  CUserRankListCtrl& GetRankListCtrl() { return m_RankListCtrl; }
  // The rank type a tab asks for.
  static BYTE RankTypeOfTab(int tab);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override {}
  void OnCancel() override {}

  // The outside message box over the window.
  virtual int ShowRankMessage(LPCTSTR text, UINT type, UINT seconds);

private:
  void OnTabChange();
  void QueryRankList();

  BYTE m_cbRankType = 0;
  DWORD m_dwFirstRank = 1;
  DWORD m_dwLastRank = 50;
  WORD m_wRequestCode = 0;

  CSkinButton m_btClose;
  CSkinTabCtrl m_TabCtrl;
  CUserRankListCtrl m_RankListCtrl;
  CStatic m_InfoText;
  CMissionManager m_MissionManager;
};
