#pragma once
// The registration window: account, nickname, face and gender, country and
// province, security e-mail, the password twice, optional full name and
// identity-card number, and the picture code. The logon mission shows it in
// place of the logon window, and sends the registration record that the
// window builds once the form passed its checks.

#include "lobby/shell/CAccountFormWindow.h"
#include "image/CPngImage.h"
#include "lobby/shell/CAccountWindow.h"
#include "lobby/shell/CFaceSelectControlHelper.h"
#include "lobby/shell/CPasswordEdit.h"
#include "lobby/shell/CWndValidateCode.h"
#include "platform/mfc/CWindowDrag.h"
#include "protocol/LogonRecords.h"
#include "platform/facelore/CFaceItemView.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinComboBoxList.h"
#include "platform/frameloom/CSkinEdit.h"
#include "platform/mfc/CBrush.h"

class CDlgRegister : public CAccountFormWindow {
public:
  static constexpr UINT IDD_REGISTER = 137;
  static constexpr int IDC_FACE_VIEW = 1001;
  static constexpr int IDC_SELECT_FACE = 1000;
  static constexpr int IDC_ACCOUNTS = 1057;
  static constexpr int IDC_NICKNAME = 1058;
  static constexpr int IDC_MAN = 1033;
  static constexpr int IDC_WOMAN = 1034;
  static constexpr int IDC_COUNTRY = 1010;
  static constexpr int IDC_PROVINCE = 1011;
  static constexpr int IDC_EMAIL = 1081;
  static constexpr int IDC_PASSWORD_AGAIN = 1061;
  static constexpr int IDC_REM_PASSWORD = 1012;
  static constexpr int IDC_COMPELLATION = 1065;
  static constexpr int IDC_PASSPORT_ID = 1063;
  static constexpr int IDC_QUIT = 1026;
  static constexpr WORD FACE_PER_GENDER = 6;
  static constexpr POINT TITLE_POS{200, 6};
  static constexpr POINT LEVEL_POS{249, 312};

  CDlgRegister();
  ~CDlgRegister() override;

  BOOL OnInitDialog() override;

  // Fills the registration record (buffer of at least its size) and gives
  // its size; the password digest also goes to the own user's data.
  WORD ConstructRegisterPacket(BYTE* pBuffer, WORD wBufferSize);

  WORD m_wFaceID = 0;
  BYTE m_cbGender = 1;
  BYTE m_cbCountry = 0;
  BYTE m_cbProvince = 0;
  WCHAR m_szAccounts[LEN_ACCOUNTS] = {};
  WCHAR m_szNickName[LEN_REGISTER_NICKNAME] = {};
  WCHAR m_szEmail[LEN_EMAIL] = {};
  WCHAR m_szPassword[LEN_MD5] = {};
  WCHAR m_szPassPortID[LEN_PASSPORT_ID] = {};
  WCHAR m_szCompellation[LEN_COMPELLATION] = {};
  BYTE m_bRemPassword = 0;

  const CFaceItemView& GetFaceItemView() const { return m_FaceItemView; }

protected:
  void DrawOverBackground(CDC* dc) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  // Reads and checks the form; false after telling the user what to mend.
  bool GetInformation();
  // Shows a box, then puts the focus on the control.
  void ComplainAbout(LPCTSTR text, int focusId);
  void SetFace(WORD faceID);
  void OnBnClickedMan();
  void OnBnClickedWoman();
  void OnBnClickedSelectFace();
  void OnSelchangeCountry();
  void FillComboBox(CSkinComboBoxList& box, const TCHAR* (*nameOf)(BYTE), int count);

  CSkinEdit m_edAccounts;
  CSkinEdit m_edNickName;
  CSkinEdit m_edEmail;
  CPasswordEdit m_edPassword;
  CPasswordEdit m_edPasswordAgain;
  CSkinEdit m_edCompellation;
  CSkinEdit m_edPassPortID;
  CSkinComboBoxList m_CountryControl;
  CSkinComboBoxList m_ProvinceControl;
  CFaceItemView m_FaceItemView;
  CFaceSelectControlHelper m_FaceSelectControl;
  CSkinButton m_btEnter;
  CSkinButton m_btQuit;
  CSkinButton m_btClose;
  CSkinButton m_btSelectFace;
  CPngImage m_ImageTitle;
};
