/*
 * Declares a dialog page that is also its own mission item: the button starts a request, and the
 * mission callbacks finish it and reset the page. The typed passwords wait in members between
 * these two points, since the request is sent from a callback and not from the click.
 */
#pragma once
// The password page of the user service window ("修改密码"): the old
// password, the new one twice, and the new password's strength.

#include "image/CPngImage.h"
#include "lobby/shell/CDlgServiceItem.h"
#include "lobby/shell/CPasswordEdit.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "protocol/UserProfileRecords.h"

class CDlgServicePassword : public CDlgServiceItem, public CMissionItem {
public:
  static constexpr UINT IDD_SERVICE_PASSWORD = 3002;
  static constexpr int IDC_NEW_PASSWORD = 1060;
  static constexpr int IDC_CONFIRM_PASSWORD = 1061;
  static constexpr int IDC_OLD_PASSWORD = 1181;
  static constexpr int IDC_MODIFY_PASSWORD = 1183;
  static constexpr BYTE REQUEST_LOGON_PASSWORD = 1;
  // Client position at which OnEraseBkgnd draws the strength picture.
  static constexpr POINT LEVEL_POS{230, 162};

  CDlgServicePassword();
  ~CDlgServicePassword() override;

  LPCTSTR GetServiceItemName() override { return u"修改密码"; }
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  BYTE GetPasswordLevel() const { return m_cbPasswordLevel; }

  void OnBnClickedModifyPassword();

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  void OnChangeNewPassword();
  void ResetPasswords();
  void FinishRequest();
  // The remembered account of the user gets the new password.
  void UpdateRememberedPassword(DWORD userID, LPCTSTR digest);

  // Last level drawn; an edit that leaves it unchanged causes no repaint.
  BYTE m_cbPasswordLevel = 0;
  // Stays 0 until the first click passes its checks; OnMissionConnected sends nothing for a code
  // it does not know.
  BYTE m_cbRequestCode = 0;
  // Both hold the typed text, not digests, because the remembered password is written from it
  // after a success reply.
  WCHAR m_szSrcPassword[LEN_SERVICE_PASSWORD] = {};
  WCHAR m_szDesPassword[LEN_SERVICE_PASSWORD] = {};
  CMissionManager m_MissionManager;
  CPasswordEdit m_edOldPassword;
  CPasswordEdit m_edNewPassword;
  CPasswordEdit m_edConfirmPassword;
  CSkinButton m_btModifyPassword;
  CPngImage m_ImagePasswordLevel;
};
