#pragma once
// The password-recovery window: asks the logon server to mail a
// verification code to the account's security e-mail, then sends the
// account, the mailed code and a new password. The logon window owns it
// and gives it the logon-server address; it runs its own mission.

#include "lobby/shell/CAccountFormWindow.h"
#include "image/CPngImage.h"
#include "lobby/shell/CAccountWindow.h"
#include "lobby/shell/CPasswordEdit.h"
#include "lobby/shell/CWndValidateCode.h"
#include "platform/mfc/CWindowDrag.h"
#include "protocol/UserServiceRecords.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/mfc/CBrush.h"

class CDlgFindPassword : public CAccountFormWindow, public CMissionItem {
public:
  static constexpr UINT IDD_FIND_PASSWORD = 138;
  static constexpr int IDC_EXPLAIN = 1810;
  static constexpr int IDC_ACCOUNTS = 1057;
  static constexpr int IDC_APPLY_CODE = 1809;
  static constexpr int IDC_MAILED_CODE = 1806;
  static constexpr int IDC_PASSWORD_AGAIN = 1061;
  static constexpr int IDC_RESET_PASSWORD = 1808;
  static constexpr BYTE REQUEST_NONE = 0;
  static constexpr BYTE REQUEST_APPLY = 1;
  static constexpr BYTE REQUEST_RESET = 2;
  static constexpr UINT FAILURE_BOX_SECONDS = 30;
  static constexpr UINT REPLY_BOX_SECONDS = 60;
  static constexpr POINT TITLE_POS{200, 6};
  static constexpr POINT LEVEL_POS{295, 375};

  CDlgFindPassword();
  ~CDlgFindPassword() override;

  BOOL OnInitDialog() override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  BYTE m_cbPendingRequest = REQUEST_NONE;
  WCHAR m_szServerAddr[LEN_SERVER_ADDRESS] = {};
  WCHAR m_szAccounts[LEN_ACCOUNTS] = {};
  WCHAR m_szPassword[LEN_MD5] = {};
  INT m_nMailedCode = 0;

  CMissionManager& GetMissionManagerObject() { return m_MissionManager; }

protected:
  void DrawOverBackground(CDC* dc) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void OnBnClickedApplyCode();
  void OnBnClickedResetPassword();
  void ReadAccounts();
  // Shows a box, then puts the focus on the control.
  void ComplainAbout(LPCTSTR text, int focusId);
  void ShowBox(LPCTSTR text, UINT type, UINT seconds);
  // The failure text of the pending request when no new link can start.
  void ReportLinkFailure(LPCTSTR applyText, LPCTSTR resetText);

  CMissionManager m_MissionManager;
  CSkinEdit m_edAccounts;
  CSkinEdit m_edMailedCode;
  CPasswordEdit m_edPassword;
  CPasswordEdit m_edPasswordAgain;
  CSkinButton m_btApplyCode;
  CSkinButton m_btResetPassword;
  CSkinButton m_btClose;
  CPngImage m_ImageTitle;
};
