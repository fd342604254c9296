#pragma once
// The lobby's logon mission: at once the connecting window, the mission of
// logon-server main command 1 (version check, logon by account and
// registration) and the receiver of the connecting window's cancel. It owns
// the logon and registration windows, shows the current one, fills the own
// user's data from the logon reply, remembers the account
// under "UserInfo", and ends a logon with platform event 1.

#include <memory>

#include "lobby/base/CDlgStatus.h"
#include "lobby/base/IStatusViewSink.h"
#include "lobby/shell/CDlgLogon.h"
#include "lobby/shell/CDlgRegister.h"
#include "platform/cordwain/CLogonMissionItem.h"

class CMissionLogon : public CDlgStatus, public CLogonMissionItem, public IStatusViewSink {
public:
  CMissionLogon();
  ~CMissionLogon() override;

  static CMissionLogon* GetInstance() { return m_pMissionLogon; }

  void ShowLogon();
  void ShowRegister();
  // The logon window, hidden, with its password-recovery window opened.
  void ShowFindPassword();
  bool StartLogon(BYTE bRemPassword);
  bool StartVersionCheck();
  void UpdateUserInfo();
  // Asks for the own custom face when the local store did not have it.
  void RequestOwnCustomFace();

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;
  void OnStatusCancel() override;

  bool OnLogonSuccess(const BYTE* pData, WORD wDataSize);
  bool OnLogonFailure(const BYTE* pData, WORD wDataSize);
  bool OnLogonFinish(const BYTE* pData, WORD wDataSize);
  bool OnUpdateNotify(const BYTE* pData);

  CDlgLogon* GetDlgLogon() const { return m_pDlgLogon.get(); }
  CDlgRegister* GetDlgRegister() const { return m_pDlgRegister.get(); }
  bool IsRegisterMode() const { return m_bRegister != 0; }
  bool IsVersionCheckPending() const { return m_bCheckVersion != 0; }

private:
  void TakeServerAddress();
  // The registration window in register mode, else the logon window.
  void ShowCurrentForm();
  // The logon or register window, as the mode says (null before it is made).
  CWnd* CurrentForm() const;
  void ReadLogonItems(const BYTE* items, WORD size);
  // Removes the connecting window when it is shown.
  void HideStatusWindow();

  // What the user's last start asked for; a new link of a retry asks for
  // the same again.
  enum class Request : BYTE { VersionCheck, Logon };

  BYTE m_bRemPassword = 0;
  BYTE m_bCheckVersion = 0;
  BYTE m_bRegister = 0;
  Request m_eRequest = Request::VersionCheck;
  // Set by an accepted logon success: only then may the logon finish.
  bool m_bLogonSucceeded = false;
  std::unique_ptr<CDlgLogon> m_pDlgLogon;
  std::unique_ptr<CDlgRegister> m_pDlgRegister;

  static CMissionLogon* m_pMissionLogon;
};
