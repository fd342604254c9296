#pragma once
// The operator's dialog that publishes a game. The lobby's room constructs
// it (with the game library as the resource module), runs it modally and,
// on IDOK, builds its publish request from the public members. The dialog
// itself sends nothing.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinComboBoxList.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/mfc/CSpinButtonCtrl.h"

constexpr UINT IDD_PUBLISH_GAME = 360;

class CDlgPublishGame : public CSkinDialog {
public:
  static constexpr UINT IDC_PUBLISH = 1022;
  static constexpr UINT IDC_CANCEL_PUBLISH = 1021;

  CDlgPublishGame();

  BOOL OnInitDialog() override;

  // Set by publishing (zero before); read by the caller after IDOK.
  WCHAR m_szBlackName[11] = {};
  WCHAR m_szWhiteName[11] = {};
  BYTE m_cbBlackNation = 0;
  BYTE m_cbWhiteNation = 0;
  BYTE m_cbBlackProvince = 0;
  BYTE m_cbWhiteProvince = 0;
  WCHAR m_szDescription[40] = {};
  BYTE m_cbGameMode = 0;
  BYTE m_cbRuleType = 11;
  WORD m_wGameHours = 48;
  WORD m_wBetHours = 48;
  WORD m_wGameMinutes = 0;
  WORD m_wBetMinutes = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Enter does not end the dialog: only publishing does.
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  bool SetComboBoxValue(UINT id, BYTE value);
  bool GetComboBoxValue(UINT id, BYTE& value);
  void OnPublish();
  void OnCancelPublish();
  void ShowProvince(UINT nationId);

  CSkinButton m_btPublish;
  CSkinButton m_btCancel;
  CSkinComboBoxList m_boxMode;
  CSkinComboBoxList m_boxRule;
  CSkinEdit m_edDescription;
  CSkinEdit m_edBlackName;
  CSkinEdit m_edWhiteName;
  CSkinEdit m_edGameHours;
  CSpinButtonCtrl m_spGameHours;
  CSkinEdit m_edGameMinutes;
  CSpinButtonCtrl m_spGameMinutes;
  CSkinEdit m_edBetHours;
  CSpinButtonCtrl m_spBetHours;
  CSkinEdit m_edBetMinutes;
  CSpinButtonCtrl m_spBetMinutes;
  CSkinComboBoxList m_boxBlackNation;
  CSkinComboBoxList m_boxBlackProvince;
  CSkinComboBoxList m_boxWhiteNation;
  CSkinComboBoxList m_boxWhiteProvince;
};
