/*
 * Collects the details of a new account: GetInformation reads the form into the members and checks
 * it, and ConstructRegisterPacket packs those members into the registration record. OnOK goes on
 * to the logon mission only when the checks pass, so the packet relies on a successful
 * GetInformation before it. Gender and face are changed together, since the first FACE_PER_GENDER
 * faces are the male ones. Confirming or cancelling only hides the window, so its controls keep
 * their text.
 */
#include "lobby/shell/CDlgRegister.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "game/NationList.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/PasswordLevelBar.h"
#include "lobby/base/FixedText.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

namespace {

constexpr UINT IDB_BT_QUIT = 389;
constexpr UINT IDB_BT_REGISTER = 387;
constexpr WORD DESCRIBE_CHARS = 128;

// The edit's text, trimmed at both ends, into a fixed array.
template <std::size_t N>
void ReadTrimmed(const CDialog& dialog, int id, WCHAR (&target)[N]) {
  // N counts the terminator, so at most N - 1 characters are read, and spaces at the front use up
  // part of them: with N of 6, two spaces and "abcdef" give "abc".
  WCHAR text[N] = {};
  dialog.GetDlgItemText(id, text, int(N));
  CString trimmed(text);
  trimmed.Trim();
  CopyFixedText(target, int(N), trimmed);
}

// Copies all N characters, not just up to the terminator, so the source must be an array at least
// that long.
template <std::size_t N>
void CopyInto(WCHAR (&target)[N], const WCHAR* source) {
  std::memcpy(target, source, sizeof target);
}

}  // namespace

CDlgRegister::CDlgRegister() : CAccountFormWindow(IDD_REGISTER, LEVEL_POS) {
}

CDlgRegister::~CDlgRegister() {
  if (m_hWnd != nullptr) DestroyWindow();
}

void CDlgRegister::DoDataExchange(CDataExchange* pDX) {
  CAccountFormWindow::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btEnter);
  DDX_Control(pDX, IDC_QUIT, m_btQuit);
  DDX_Control(pDX, IDCANCEL, m_btClose);
  DDX_Control(pDX, IDC_SELECT_FACE, m_btSelectFace);
  DDX_Control(pDX, IDC_ACCOUNTS, m_edAccounts);
  DDX_Control(pDX, IDC_NICKNAME, m_edNickName);
  DDX_Control(pDX, IDC_EMAIL, m_edEmail);
  DDX_Control(pDX, IDC_PASSWORD, m_edPassword);
  DDX_Control(pDX, IDC_PASSWORD_AGAIN, m_edPasswordAgain);
  DDX_Control(pDX, IDC_COMPELLATION, m_edCompellation);
  DDX_Control(pDX, IDC_PASSPORT_ID, m_edPassPortID);
  DDX_Control(pDX, IDC_COUNTRY, m_CountryControl);
  DDX_Control(pDX, IDC_PROVINCE, m_ProvinceControl);
  DDX_Control(pDX, IDC_FACE_VIEW, m_FaceItemView);
}

BOOL CDlgRegister::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageBack.LoadImageW(module, TEXT("DLG_REGISTER_BACK"));
  m_ImageTitle.LoadImageW(module, TEXT("REGISTER_TITLE"));
  SetWindowText(TEXT("用户注册"));
  if (!m_ImageBack.IsNull())
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOZORDER | SWP_NOMOVE);

  InitPasswordForm(module);

  m_edAccounts.LimitText(LEN_ACCOUNTS - 1);
  m_edNickName.LimitText(LEN_REGISTER_NICKNAME - 1);
  m_edEmail.LimitText(LEN_EMAIL - 1);
  m_edPassword.LimitText(LEN_MD5 - 1);
  m_edPasswordAgain.LimitText(LEN_MD5 - 1);
  m_edPassPortID.LimitText(LEN_PASSPORT_ID - 1);
  m_edCompellation.LimitText(LEN_COMPELLATION - 1);

  m_btClose.SetButtonImage(IDB_BT_QUIT, module);
  m_btQuit.SetButtonImage(IDB_BT_REGISTER, TEXT("BT_REGISTER_QUIT"), module);
  m_btEnter.SetButtonImage(IDB_BT_REGISTER, TEXT("BT_REGISTER_ENTER"), module);
  CRect window;
  GetWindowRect(&window);
  m_btClose.SetWindowPos(nullptr, window.Width() - 28, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  InitAccountEdge();

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // CheckDlgButton sends no BN_CLICKED, so gender and face are set by hand to match the button
  // ticked below.
  m_cbGender = 1;
  SetFace(WORD(std::rand() % FACE_PER_GENDER));
  CheckDlgButton(IDC_MAN, BST_CHECKED);

  FillComboBox(m_CountryControl, NationName, NATION_COUNT);
  FillComboBox(m_ProvinceControl, ProvinceName, PROVINCE_COUNT);
  m_edAccounts.SetFocus();
  return FALSE;
}

// Keeps each entry's code as item data, because a sorted box can hold the entries in another order
// than they were added. The second loop therefore searches for the item whose code is 0 and
// selects it. The code passes through a BYTE, so count must not exceed 256.
void CDlgRegister::FillComboBox(CSkinComboBoxList& box, const TCHAR* (*nameOf)(BYTE), int count) {
  for (int code = 0; code < count; ++code) {
    const int item = box.AddString(nameOf(BYTE(code)));
    box.SetItemData(item, DWORD_PTR(code));
  }
  for (int item = 0; item < box.GetCount(); ++item) {
    if (box.GetItemData(item) == 0) {
      box.SetCurSel(item);
      break;
    }
  }
}

void CDlgRegister::SetFace(WORD faceID) {
  m_wFaceID = faceID;
  m_FaceItemView.SetSystemFace(faceID);
}

void CDlgRegister::OnBnClickedSelectFace() {
  // The picker component is created on first use and kept; when that fails, its own error text is
  // shown and the form stays as it was.
  if (m_FaceSelectControl.GetInterface() == nullptr && !m_FaceSelectControl.CreateComponent()) {
    CInformation information(this);
    information.ShowMessageBox(m_FaceSelectControl.GetErrorDescribe(), MB_ICONERROR, 0);
    return;
  }
  ShowWindow(SW_HIDE);
  IFaceSelectControl* picker = m_FaceSelectControl.GetInterface();
  picker->ResetFaceSelect();
  WORD faceID = m_wFaceID;
  if (picker->GetSelectFaceID(&faceID)) {
    SetFace(faceID);
    // The face decides the gender: were FACE_PER_GENDER 100, face 99 would set gender 1 and face
    // 100 gender 0. Without a choice the old face and gender stay.
    const bool man = faceID < FACE_PER_GENDER;
    m_cbGender = man ? 1 : 0;
    CheckDlgButton(IDC_MAN, man ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_WOMAN, man ? BST_UNCHECKED : BST_CHECKED);
  }
  ShowWindow(SW_SHOW);
}

void CDlgRegister::OnBnClickedMan() {
  m_cbGender = 1;
  SetFace(WORD(std::rand() % FACE_PER_GENDER));
}

void CDlgRegister::OnBnClickedWoman() {
  m_cbGender = 0;
  // Shifted past the male faces: were FACE_PER_GENDER 100, a remainder of 7 would give face 107.
  SetFace(WORD(FACE_PER_GENDER + std::rand() % FACE_PER_GENDER));
}

// The province box is shown only for the country with code 0; hiding it leaves its selection
// unchanged.
void CDlgRegister::OnSelchangeCountry() {
  const int item = m_CountryControl.GetCurSel();
  const bool china = item != CB_ERR && m_CountryControl.GetItemData(item) == 0;
  m_ProvinceControl.ShowWindow(china ? SW_SHOW : SW_HIDE);
}

void CDlgRegister::ComplainAbout(LPCTSTR text, int focusId) {
  CInformation information(this);
  information.ShowMessageBox(text, MB_ICONERROR, 0);
  if (m_hWnd == nullptr) return;
  if (CWnd* control = GetDlgItem(focusId)) control->SetFocus();
}

// Stops at the first failed check with a message and the focus on a field to correct. The order is
// account, nickname, password, repeated password, passport field, typed code and e-mail.
bool CDlgRegister::GetInformation() {
  WCHAR passwordAgain[LEN_MD5] = {};
  WCHAR password[LEN_MD5] = {};
  // Passwords are read without trimming, so a space at either end is part of them.
  GetDlgItemText(IDC_PASSWORD_AGAIN, passwordAgain, LEN_MD5);
  GetDlgItemText(IDC_PASSWORD, password, LEN_MD5);
  WCHAR accounts[LEN_ACCOUNTS], nickname[LEN_REGISTER_NICKNAME], passport[LEN_PASSPORT_ID];
  WCHAR compellation[LEN_COMPELLATION], email[LEN_EMAIL];
  ReadTrimmed(*this, IDC_ACCOUNTS, accounts);
  ReadTrimmed(*this, IDC_NICKNAME, nickname);
  ReadTrimmed(*this, IDC_PASSPORT_ID, passport);
  ReadTrimmed(*this, IDC_COMPELLATION, compellation);
  ReadTrimmed(*this, IDC_EMAIL, email);
  // The fields as typed stay for the record whatever the checks say.
  CopyInto(m_szAccounts, accounts);
  CopyInto(m_szNickName, nickname);
  CopyInto(m_szPassPortID, passport);
  CopyInto(m_szCompellation, compellation);
  CopyInto(m_szEmail, email);
  CopyInto(m_szPassword, password);

  const CUserItemElement* element = CUserItemElement::GetInstance();
  WCHAR describe[DESCRIBE_CHARS] = {};
  if (!element->EfficacyAccounts(accounts, describe, DESCRIBE_CHARS)) {
    ComplainAbout(describe, IDC_ACCOUNTS);
    return false;
  }
  if (!element->EfficacyNickName(nickname, describe, DESCRIBE_CHARS)) {
    ComplainAbout(describe, IDC_NICKNAME);
    return false;
  }
  if (!element->EfficacyPassword(password, describe, DESCRIBE_CHARS)) {
    ComplainAbout(describe, IDC_PASSWORD);
    return false;
  }
  // Compares the whole arrays, which works because both were zeroed before reading, so the
  // characters after the terminator match too. Upper and lower case count as different.
  if (std::memcmp(password, passwordAgain, sizeof password) != 0) {
    ComplainAbout(TEXT("您两次输入的帐号密码不一致，请重新输入！"), IDC_PASSWORD);
    return false;
  }
  if (!element->EfficacyPassPortID(passport, describe, DESCRIBE_CHARS)) {
    ComplainAbout(describe, IDC_PASSPORT_ID);
    return false;
  }
  if (!CheckTypedCode()) {
    ComplainAbout(TEXT("校验码校验验证失败，请重新输入！"), IDC_VALIDATE_EDIT);
    return false;
  }
  if (IsDlgButtonChecked(IDC_MAN) == BST_CHECKED) m_cbGender = 1;
  else if (IsDlgButtonChecked(IDC_WOMAN) == BST_CHECKED) m_cbGender = 0;
  const int country = m_CountryControl.GetCurSel();
  // The item data is the code FillComboBox stored, not the position in the list; no selection
  // counts as code 0.
  m_cbCountry = BYTE(country != CB_ERR ? m_CountryControl.GetItemData(country) : 0);
  const int province = m_ProvinceControl.GetCurSel();
  m_cbProvince = BYTE(province != CB_ERR ? m_ProvinceControl.GetItemData(province) : 0);
  // The test is for an @ alone: "a@b" passes and "ab" fails. Gender, country and province are
  // already stored by now, even when it fails.
  if (CString(email).Find(u'@') < 0) {
    ComplainAbout(TEXT("请重新输入正确的邮箱地址！"), IDC_EMAIL);
    return false;
  }
  m_bRemPassword = IsDlgButtonChecked(IDC_REM_PASSWORD) == BST_CHECKED ? 1 : 0;
  return true;
}

// Returns the number of bytes written, or 0 with the buffer untouched when it is null or too
// small. The form data comes from the members, not the controls, so the window may be hidden.
WORD CDlgRegister::ConstructRegisterPacket(BYTE* pBuffer, WORD wBufferSize) {
  if (pBuffer == nullptr || wBufferSize < sizeof(tagRegisterAccounts)) return 0;
  tagRegisterAccounts record{};
  record.dwPlazaVersion = VERSION_PLAZA;
  record.cbDeviceKind = DEVICE_KIND;
  WCHAR machineId[LEN_MACHINE_ID] = {};
  CCommonService::GetMachineIDEx(machineId);
  std::memcpy(record.szMachineID, machineId, sizeof machineId);
  record.wFaceID = m_wFaceID;
  record.cbGender = m_cbGender;
  record.cbCountry = m_cbCountry;
  record.cbProvince = m_cbProvince;
  // The copy sizes come from the members, so each record field must be at least as large as its
  // member.
  std::memcpy(record.szAccounts, m_szAccounts, sizeof m_szAccounts);
  std::memcpy(record.szNickName, m_szNickName, sizeof m_szNickName);
  WCHAR digest[LEN_MD5] = {};
  // The record carries the MD5 digest in place of the typed password, and the same digest goes
  // into the global user data below.
  CEncrypt::MD5Encrypt(m_szPassword, digest);
  std::memcpy(record.szPassword, digest, sizeof digest);
  std::memcpy(record.szEmail, m_szEmail, sizeof m_szEmail);
  std::memcpy(record.szPassPortID, m_szPassPortID, sizeof m_szPassPortID);
  std::memcpy(record.szCompellation, m_szCompellation, sizeof m_szCompellation);
  if (CGlobalUserInfo* user = CGlobalUserInfo::GetInstance())
    std::memcpy(user->GetGlobalUserData()->szPassword, digest, sizeof digest);
  // The record is built locally and copied as bytes, so pBuffer may have any alignment.
  std::memcpy(pBuffer, &record, sizeof record);
  return WORD(sizeof record);
}

void CDlgRegister::OnOK() {
  if (!GetInformation()) return;
  ShowWindow(SW_HIDE);
  if (CMissionLogon* mission = CMissionLogon::GetInstance()) mission->StartLogon(m_bRemPassword);
}

void CDlgRegister::OnCancel() {
  ShowWindow(SW_HIDE);
  if (CMissionLogon* mission = CMissionLogon::GetInstance()) mission->ShowLogon();
}

BOOL CDlgRegister::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case IDC_QUIT:
      if (code == BN_CLICKED) OnCancel();
      return TRUE;
    case IDC_MAN:
      if (code == BN_CLICKED) OnBnClickedMan();
      return TRUE;
    case IDC_WOMAN:
      if (code == BN_CLICKED) OnBnClickedWoman();
      return TRUE;
    case IDC_SELECT_FACE:
      if (code == BN_CLICKED) OnBnClickedSelectFace();
      return TRUE;
    case IDC_COUNTRY:
      if (code == CBN_SELCHANGE) OnSelchangeCountry();
      return TRUE;
    default:
      // Commands without a case are offered to the shared password form first and reach CDialog
      // only when it does not take them.
      return OnPasswordFormCommand(id, code) ? TRUE : CDialog::OnCommand(wParam, lParam);
  }
}

// The title is skipped when its picture did not load; the password level is drawn in either case.
void CDlgRegister::DrawOverBackground(CDC* dc) {
  if (!m_ImageTitle.IsNull()) m_ImageTitle.DrawImage(dc, TITLE_POS.x, TITLE_POS.y);
  DrawPasswordLevel(dc);
}

