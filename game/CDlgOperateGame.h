#pragma once
// The operator's dialog of a published game: the value it ends with names
// the operation, its members carry the operation's data. The dialog itself
// sends nothing.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinEdit.h"

constexpr UINT IDD_OPERATE_GAME = 361;

class CDlgOperateGame : public CSkinDialog {
public:
  // Results: the operations.
  static constexpr INT_PTR RESULT_DESCRIPTION = 100;
  static constexpr INT_PTR RESULT_CONCLUDE_BET = 200;
  static constexpr INT_PTR RESULT_CONCLUDE_GAME = 300;
  static constexpr INT_PTR RESULT_DISMISS_ALL = 400;
  static constexpr INT_PTR RESULT_LOAD_BET_RECORD = 500;

  enum : UINT {
    IDC_WIN = 1023, IDC_LOSE = 1024, IDC_DRAW = 1025, IDC_DISMISS = 1026, IDC_CONCLUDE_GAME = 1027,
    IDC_CONCLUDE_BET = 1028, IDC_DISMISS_ALL = 1029, IDC_EDIT_DESCRIPTION = 1030, IDC_LOAD_BET_RECORD = 1031,
    IDC_DESCRIPTION = 362, IDC_RECORD_TABLE = 363,
  };

  CDlgOperateGame();

  BOOL OnInitDialog() override;

  // 0 left wins, 1 right wins, 2 draw, 4 cancel; 0xFF none chosen.
  BYTE m_cbGameResult = 0xFF;
  WCHAR m_szDescription[40] = {};
  WORD m_wRecordTable = 0xFFFF;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void OnWin() { ChooseResult(IDC_WIN, 0); }
  void OnLose() { ChooseResult(IDC_LOSE, 1); }
  void OnDraw() { ChooseResult(IDC_DRAW, 2); }
  void OnDismiss() { ChooseResult(IDC_DISMISS, 4); }
  void OnEditDescription();
  void OnConcludeBet();
  void OnConcludeGame();
  void OnDismissAllGame();
  void OnLoadBetRecord();
  void ChooseResult(UINT id, BYTE result);

  CSkinButton m_btEditDescription;
  CSkinButton m_btConcludeBet;
  CSkinButton m_btConcludeGame;
  CSkinEdit m_edDescription;
  CSkinButton m_btDismissAll;
  CSkinEdit m_edRecordTable;
  CSkinButton m_btLoadBetRecord;
};
