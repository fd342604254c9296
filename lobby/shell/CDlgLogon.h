#pragma once
// The logon window: an account chosen from the remembered accounts (the
// registry's "UserInfo") or typed, a password (filled in when it was
// remembered), the remember-password and terms boxes, and the deletion of
// a remembered account. One second after it opens it starts the logon
// mission's version check; its confirm starts the logon.

#include "containers/CDArray.h"
#include "image/CPngImage.h"
#include "lobby/base/CPlazaViewItem.h"
#include "lobby/shell/CAccountWindow.h"
#include "lobby/shell/CAccountsCtrl.h"
#include "lobby/shell/CDlgFindPassword.h"
#include "lobby/shell/CServerControl.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CWindowDrag.h"
#include "protocol/LogonRecords.h"

// One remembered account.
struct tagAccountsInfo {
  DWORD dwUserID;
  WCHAR szAccounts[LEN_ACCOUNTS];
  WCHAR szPassword[LEN_MD5];  // unscrambled; empty when not remembered
};

class CDlgLogon : public CAccountWindow {
public:
  static constexpr UINT IDD_LOGON = 385;
  static constexpr int IDC_ACCOUNTS = 1057;
  static constexpr int IDC_PASSWORD = 1059;
  static constexpr int IDC_SERVER = 1058;
  static constexpr int IDC_SERVER_LABEL = 1062;
  static constexpr int IDC_DELETE_RECORD = 1010;
  static constexpr int IDC_REM_PASSWORD = 1012;
  static constexpr int IDC_REGISTER = 1013;
  static constexpr int IDC_FIND_PASSWORD = 1011;
  static constexpr int IDC_TAB_LOGON = 1021;
  static constexpr int IDC_AGREE = 1014;
  static constexpr int IDC_TERMS_LINK = 1805;
  static constexpr int IDC_SITE_LINK_1 = 1025;
  static constexpr int IDC_SITE_LINK_2 = 1018;
  static constexpr UINT IDC_PUBLICIZE = 300;
  static constexpr UINT_PTR IDI_CHECK_VERSION = 1122;
  static constexpr UINT CHECK_VERSION_DELAY_MS = 1000;
  // The one tab over the account fields, as wide as its control.
  static constexpr int TAB_WIDTH = 100;
  static constexpr int TAB_HEIGHT = 25;
  static constexpr COLORREF TAB_BORDER_COLOR = RGB(80, 60, 39);

  CDlgLogon();
  ~CDlgLogon() override;

  BOOL OnInitDialog() override;

  // Enables the logon and register buttons (the version was accepted).
  void EnableLogonButtons();
  // Reads the server address field (32 characters at most).
  void ReadServerAddress();
  // Opens the password-recovery window for the server address; nothing
  // when the address is empty.
  void ShowFindPassword();
  CDlgFindPassword& GetDlgFindPassword() { return m_DlgFindPassword; }

  BYTE m_bRemPassword = 0;
  BYTE m_bAgreeTerms = 0;
  WCHAR m_szAccounts[LEN_ACCOUNTS] = {};
  WCHAR m_szPassword[LEN_MD5] = {};
  WCHAR m_szServerAddr[LEN_SERVER_ADDRESS] = {};

  const CDArray<tagAccountsInfo*>& GetAccountsInfo() const { return m_AccountsInfoArray; }
  // True while the password field holds what the program put there.
  bool IsPasswordSetByProgram() const { return m_bPasswordByProgram; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void LoadAccountsInfo();
  void FreeAccountsInfo();
  void OnSelchangeAccounts();
  void OnEditchangeAccounts();
  void OnBnClickedDeleteRecord();
  void OnBnClickedRegister();
  void SetPasswordText(LPCTSTR text);
  void OpenSiteLink(LPCTSTR path);
  // Shows a message box, shows the window and focuses the control.
  void ComplainAbout(LPCTSTR text, int focusId);

  CAccountsCtrl m_AccountsControl;
  CServerControl m_ServerControl;
  CSkinEdit m_PasswordControl;
  CSkinTabCtrl m_TabControl;
  CSkinButton m_btEnter;
  CSkinButton m_btQuit;
  CSkinButton m_btRegister;
  CSkinButton m_btFindPassword;
  CSkinButton m_btDeleteRecord;
  CSkinButton m_btSiteLink1;
  CSkinButton m_btSiteLink2;
  // The site's notice page, beside the form.
  CPlazaViewItem m_PlatformPublicize;
  CDArray<tagAccountsInfo*> m_AccountsInfoArray;  // owned
  CDlgFindPassword m_DlgFindPassword;
  bool m_bPasswordByProgram = false;
  bool m_bSettingPassword = false;
};
