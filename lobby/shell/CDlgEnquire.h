#pragma once
// The exit dialog: switch accounts (1080), close the current room (4,
// only while a room's tab is active) or exit the program (5); 2 when
// dismissed.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

class CDlgEnquire : public CSkinDialog {
public:
  static constexpr UINT IDD_ENQUIRE = 391;
  static constexpr int IDC_CLOSE_PLAZA = 5;
  static constexpr int IDC_CLOSE_SERVER = 4;
  static constexpr int IDC_SWITCH_ACCOUNTS = 1080;
  static constexpr int ENQUIRE_CX = 360;
  static constexpr int ENQUIRE_CY = 210;

  explicit CDlgEnquire(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CSkinButton m_btClosePlaza;
  CSkinButton m_btCloseServer;
  CSkinButton m_btSwitchAccounts;
};
