/*
 * Declares a dialog page that is also a mission item, so one object holds the controls and
 * receives the connection, close and data callbacks of its requests. The callbacks' parameters do
 * not name the request they belong to; m_cbRequestCode carries that from the page's side to the
 * mission's side. The entered values have members of their own, separate from the edit and combo
 * controls.
 */
#pragma once
// The profile page of the user service window ("用户资料"): face, account,
// nickname, gender, country and province, signature and security e-mail.
// Each change is one request of the page's own mission.

#include "lobby/shell/CDlgServiceItem.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/facelore/CFaceItemView.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinComboBoxList.h"
#include "platform/frameloom/CSkinEdit.h"
#include "protocol/UserProfileRecords.h"

class CDlgServiceIndividual : public CDlgServiceItem, public CMissionItem {
public:
  static constexpr UINT IDD_SERVICE_INDIVIDUAL = 3001;
  static constexpr int IDC_CHANGE_FACE = 1000;
  static constexpr int IDC_FACE_VIEW = 1001;
  static constexpr int IDC_MODIFY_EMAIL = 1002;
  static constexpr int IDC_MODIFY_INDIVIDUAL = 1003;
  static constexpr int IDC_MODIFY_NICKNAME = 1004;
  static constexpr int IDC_COUNTRY = 1010;
  static constexpr int IDC_PROVINCE = 1011;
  static constexpr int IDC_GENDER_MAN = 1033;
  static constexpr int IDC_GENDER_WOMAN = 1034;
  static constexpr int IDC_ACCOUNTS = 1057;
  static constexpr int IDC_NICKNAME = 1058;
  static constexpr int IDC_SECURITY_EMAIL = 1063;
  static constexpr int IDC_UNDER_WRITE = 1168;

  // The codes start at 1, so the initial 0 of m_cbRequestCode matches none of them.
  static constexpr BYTE REQUEST_QUERY = 1;
  static constexpr BYTE REQUEST_NICKNAME = 2;
  static constexpr BYTE REQUEST_INDIVIDUAL = 3;
  static constexpr BYTE REQUEST_EMAIL = 4;
  // The store's rename card.
  static constexpr WORD PROPERTY_RENAME_CARD = 16;

  CDlgServiceIndividual();
  ~CDlgServiceIndividual() override;

  // The name is a string literal, so the pointer stays valid for the whole run and must not be
  // freed.
  LPCTSTR GetServiceItemName() override { return u"用户资料"; }
  BOOL OnInitDialog() override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  // Hands out the member itself and not a copy, so the reference must not outlive the page.
  CFaceItemView& GetFaceItemView() { return m_FaceItemView; }
  BYTE GetRequestCode() const { return m_cbRequestCode; }

  // The buttons' handlers.
  void OnBnClickedModifyIndividual();
  void OnBnClickedModifyNickName();
  void OnBnClickedModifyEmail();
  void OnBnClickedChangeFace();

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void LoadUserData();
  void ShowOwnFace();
  void RefreshEmailAndGender();
  void OnSelchangeCountry();
  void EnableControls(bool enable);
  // Sends the pending request of the request code.
  void SendRequest();
  void StartRequest(BYTE requestCode);
  LPCTSTR TimeoutText() const;
  LPCTSTR BrokenText() const;
  bool OnIndividualReply(const BYTE* data, WORD size);
  bool OnSuccessReply(const BYTE* data, WORD size);
  bool OnFailureReply(const BYTE* data, WORD size);

  // One byte names one request at a time: setting a new code replaces the one before.
  BYTE m_cbRequestCode = 0;
  // Held by value and declared before the controls, so it is destroyed after them.
  CMissionManager m_MissionManager;
  BYTE m_cbGender = 0;
  BYTE m_cbCountry = 0;
  BYTE m_cbProvince = 0;
  // These arrays start zero-filled and so read as empty strings. Their LEN_ sizes count WCHARs; a
  // byte count has to come from sizeof.
  WCHAR m_szNickName[LEN_SERVICE_NICKNAME] = {};
  WCHAR m_szUnderWrite[LEN_UNDER_WRITE] = {};
  WCHAR m_szSecurityEmail[LEN_SECURITY_EMAIL] = {};
  SCORE m_lChargedSilver = 0;

  CSkinButton m_btChangeFace;
  CSkinButton m_btModifyIndividual;
  CSkinButton m_btModifyNickName;
  CSkinButton m_btModifyEmail;
  CSkinEdit m_edAccounts;
  CSkinEdit m_edNickName;
  CSkinEdit m_edUnderWrite;
  CSkinEdit m_edSecurityEmail;
  CSkinComboBoxList m_CountryControl;
  CSkinComboBoxList m_ProvinceControl;
  CFaceItemView m_FaceItemView;
};
