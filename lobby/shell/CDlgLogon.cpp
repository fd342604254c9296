/*
 * Runs the logon form: it lists the accounts remembered in the registry, fills in their passwords,
 * checks the typed fields and hands over to the logon mission. OnInitDialog builds the window,
 * loads the accounts and starts a timer that begins the version check; the logon and register
 * buttons stay disabled until EnableLogonButtons is called. Each list item carries a pointer to a
 * record owned by m_AccountsInfoArray, so the records must outlive the list. The handlers fill the
 * public members before they call the mission.
 */
#include "lobby/shell/CDlgLogon.h"

#include <cstring>
#include <cwchar>

#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/shell/CMissionLogon.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/win32/WinResource.h"
#include "platform/win32/WinShell.h"
#include "lobby/base/FixedText.h"

namespace {

constexpr UINT IDB_BT_QUIT = 389;
constexpr UINT IDB_BT_ENTER = 387;
constexpr UINT IDB_BT_ITEM = 391;
constexpr UINT IDB_BT_LINK = 384;
constexpr int ACCOUNT_NAME_CHARS = 16;

// Reads the leading decimal digits and stops at the first other character: "1024" gives 1024,
// "12ab" gives 12, and a name without a leading digit gives 0.
DWORD UserIdOf(LPCTSTR name) {
  DWORD id = 0;
  for (; *name >= u'0' && *name <= u'9'; ++name) id = id * 10 + DWORD(*name - u'0');
  return id;
}

CString UserKeyName(DWORD userId) {
  CString name;
  name.Format(TEXT("%ld"), userId);
  return name;
}

}  // namespace

CDlgLogon::CDlgLogon() : CAccountWindow(IDD_LOGON) {
  m_ImageBack.LoadImageW(AfxGetResourceHandle(), TEXT("DLG_LOGON_BACK"));
}

// The window goes first, while the member controls still exist and the list's record pointers are
// still valid; only then are the records freed.
CDlgLogon::~CDlgLogon() {
  if (m_hWnd != nullptr) DestroyWindow();
  FreeAccountsInfo();
}

void CDlgLogon::FreeAccountsInfo() {
  for (int i = 0; i < m_AccountsInfoArray.m_nElementCount; ++i) delete m_AccountsInfoArray.m_pData[i];
  m_AccountsInfoArray.RemoveAll();
}

void CDlgLogon::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btEnter);
  DDX_Control(pDX, IDCANCEL, m_btQuit);
  DDX_Control(pDX, IDC_REGISTER, m_btRegister);
  DDX_Control(pDX, IDC_FIND_PASSWORD, m_btFindPassword);
  DDX_Control(pDX, IDC_DELETE_RECORD, m_btDeleteRecord);
  DDX_Control(pDX, IDC_SITE_LINK_1, m_btSiteLink1);
  DDX_Control(pDX, IDC_SITE_LINK_2, m_btSiteLink2);
  DDX_Control(pDX, IDC_PASSWORD, m_PasswordControl);
  DDX_Control(pDX, IDC_TAB_LOGON, m_TabControl);
}

BOOL CDlgLogon::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(TEXT("Kestrimo -- 用户登录"));
  if (!m_ImageBack.IsNull()) {
    // Sized to the picture, about the centre the template was placed at.
    CRect placed;
    GetWindowRect(&placed);
    // Half the picture size is taken off the centre to get the corner: a centre of (640, 400) and
    // a 600 by 400 picture put the corner at (340, 200).
    const CPoint centre = placed.CenterPoint();
    SetWindowPos(nullptr, centre.x - m_ImageBack.GetWidth() / 2, centre.y - m_ImageBack.GetHeight() / 2,
                 m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOZORDER);
  }
  m_AccountsControl.AttachControl(IDC_ACCOUNTS, this);
  m_ServerControl.AttachControl(IDC_SERVER, this);
  // One place is kept for the terminator, since OnOK reads the field into an array of LEN_MD5
  // characters.
  m_PasswordControl.LimitText(LEN_MD5 - 1);
  m_AccountsControl.SetDrawBorder(false);
  m_ServerControl.SetDrawBorder(false);
  m_PasswordControl.SetDrawBorder(false);

  const HINSTANCE module = AfxGetResourceHandle();
  m_btQuit.SetButtonImage(IDB_BT_QUIT, module);
  m_btEnter.SetButtonImage(IDB_BT_ENTER, TEXT("BT_LOGON_ENTER"), module);
  m_btRegister.SetButtonImage(IDB_BT_ITEM, TEXT("BT_LOGON_ITEM"), module);
  m_btFindPassword.SetButtonImage(IDB_BT_ITEM, TEXT("BT_LOGON_ITEM"), module);
  m_btDeleteRecord.SetButtonImage(IDB_BT_ITEM, TEXT("BT_LOGON_ITEM"), module);
  m_btSiteLink1.SetButtonImage(IDB_BT_LINK, TEXT("BT_LOGON_LINK_1"), module);
  m_btSiteLink2.SetButtonImage(IDB_BT_LINK, TEXT("BT_LOGON_LINK_2"), module);

  m_btEnter.EnableWindow(FALSE);
  m_btRegister.EnableWindow(FALSE);
  CheckDlgButton(IDC_AGREE, BST_CHECKED);
  CRect window;
  // Measured after the resize, because the close button and the notice page are placed from the
  // right edge. At a width of 800 they start at 772 and 445, and the page ends at 795.
  GetWindowRect(&window);
  m_btQuit.SetWindowPos(nullptr, window.Width() - 28, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);

  m_PlatformPublicize.Create(this, IDC_PUBLICIZE);
  m_PlatformPublicize.Navigate(SiteLink(TEXT("/notice")));
  m_PlatformPublicize.SetWindowPos(nullptr, window.Width() - 355, 80, 350, window.Height() - 86, SWP_NOZORDER);
  m_PlatformPublicize.ShowWindow(SW_SHOW);
  InitAccountEdge();

  m_TabControl.SetItemSize(CSize(TAB_WIDTH, TAB_HEIGHT));
  m_TabControl.InsertItem(0, TEXT(" 帐号登录 "));
  m_TabControl.SetTabCtrlColor(BACK_COLOR, TAB_BORDER_COLOR);

  LoadAccountsInfo();
  if (m_AccountsControl.GetCurSel() != CB_ERR) {
    // Selecting an item from code sends no CBN_SELCHANGE, so the handler is called by hand to fill
    // in the password.
    OnSelchangeAccounts();
    m_PasswordControl.SetFocus();
  } else {
    m_AccountsControl.SetFocus();
  }

  SetTimer(IDI_CHECK_VERSION, CHECK_VERSION_DELAY_MS);
  GetDlgItem(IDC_SERVER_LABEL)->ShowWindow(SW_HIDE);
  m_ServerControl.ShowWindow(SW_HIDE);
  // The hidden, disabled field still holds the default address, and ReadServerAddress takes it
  // from there.
  m_ServerControl.SetWindowText(GetDefaultLogonServer());
  m_ServerControl.EnableWindow(FALSE);
  // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
  // control.
  return FALSE;
}

// Works in two passes: the first turns each key under UserInfo that opens into a record, the
// second lists the records that have an account name. The key name gives the user id. LastUserID
// picks the selected entry, with 0 meaning no last user; without a match the first entry is taken.
void CDlgLogon::LoadAccountsInfo() {
  CRegeditKey userInfo;
  if (!userInfo.OpenRegKey(TEXT("UserInfo"), false)) return;
  const DWORD lastUserId = userInfo.GetValue(TEXT("LastUserID"), 0);
  TCHAR name[ACCOUNT_NAME_CHARS + 1] = {};
  for (DWORD index = 0; userInfo.EnumItemString(index, name, ACCOUNT_NAME_CHARS + 1); ++index) {
    CString path;
    path.Format(TEXT("UserInfo\\%s"), name);
    CRegeditKey userKey;
    if (!userKey.OpenRegKey(path, false)) continue;
    auto* info = new tagAccountsInfo{};
    info->dwUserID = UserIdOf(name);
    userKey.GetString(TEXT("UserAccount"), info->szAccounts, LEN_ACCOUNTS);
    TCHAR scrambled[512] = {};
    if (userKey.GetString(TEXT("UserPassword"), scrambled, 512) && scrambled[0] != 0)
      CEncrypt::XorCrevasse(scrambled, info->szPassword, LEN_MD5);
    m_AccountsInfoArray.Add(info);
  }
  for (int i = 0; i < m_AccountsInfoArray.m_nElementCount; ++i) {
    tagAccountsInfo* info = m_AccountsInfoArray.m_pData[i];
    if (info->szAccounts[0] == 0) continue;
    const int item = m_AccountsControl.AddString(info->szAccounts);
    m_AccountsControl.SetItemData(item, DWORD_PTR(info));
    if (lastUserId != 0 && info->dwUserID == lastUserId) m_AccountsControl.SetCurSel(item);
  }
  if (m_AccountsControl.GetCount() > 0 && m_AccountsControl.GetCurSel() == CB_ERR) m_AccountsControl.SetCurSel(0);
}

// SetWindowText makes the edit send EN_CHANGE before it returns, and OnCommand takes that as
// typing unless m_bSettingPassword is set. m_bPasswordByProgram is written last and becomes true
// only for non-empty text.
void CDlgLogon::SetPasswordText(LPCTSTR text) {
  m_bSettingPassword = true;
  m_PasswordControl.SetWindowText(text);
  m_bSettingPassword = false;
  m_bPasswordByProgram = text[0] != 0;
}

void CDlgLogon::OnSelchangeAccounts() {
  const int item = m_AccountsControl.GetCurSel();
  if (item == CB_ERR) {
    SetPasswordText(TEXT(""));
    CheckDlgButton(IDC_REM_PASSWORD, BST_UNCHECKED);
    return;
  }
  const auto* info = reinterpret_cast<const tagAccountsInfo*>(m_AccountsControl.GetItemData(item));
  SetPasswordText(info->szPassword);
  CheckDlgButton(IDC_REM_PASSWORD, info->szPassword[0] != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// A filled-in password belongs to the account chosen before, so editing the name removes it; a
// password the user typed is kept.
void CDlgLogon::OnEditchangeAccounts() {
  CheckDlgButton(IDC_REM_PASSWORD, BST_UNCHECKED);
  if (m_bPasswordByProgram) SetPasswordText(TEXT(""));
}

// Removes the registry key with its subkeys, then the list item. The record stays in
// m_AccountsInfoArray until FreeAccountsInfo, so it must not be deleted here as well.
void CDlgLogon::OnBnClickedDeleteRecord() {
  const int item = m_AccountsControl.GetCurSel();
  if (item != CB_ERR) {
    auto* info = reinterpret_cast<tagAccountsInfo*>(m_AccountsControl.GetItemData(item));
    CRegeditKey userInfo;
    if (userInfo.OpenRegKey(TEXT("UserInfo"), false)) userInfo.RecurseDeleteKey(UserKeyName(info->dwUserID));
    m_AccountsControl.DeleteString(UINT(item));
    m_AccountsControl.SetWindowText(TEXT(""));
    // Deleting the selected item leaves no selection, so the first remaining entry takes its
    // place; OnSelchangeAccounts below then brings the password in line.
    if (m_AccountsControl.GetCurSel() == CB_ERR && m_AccountsControl.GetCount() > 0) m_AccountsControl.SetCurSel(0);
  }
  m_AccountsControl.SetFocus();
  OnSelchangeAccounts();
}

void CDlgLogon::EnableLogonButtons() {
  const BOOL enable = m_btEnter.m_hWnd != nullptr;
  if (m_btEnter.m_hWnd != nullptr) m_btEnter.EnableWindow(enable);
  if (m_btRegister.m_hWnd != nullptr) m_btRegister.EnableWindow(enable);
}

void CDlgLogon::ReadServerAddress() {
  if (m_hWnd == nullptr) return;
  GetDlgItemText(IDC_SERVER, m_szServerAddr, LEN_SERVER_ADDRESS);
}

void CDlgLogon::ComplainAbout(LPCTSTR text, int focusId) {
  CInformation information(this);
  information.ShowMessageBox(text, MB_ICONERROR, 0);
  // The box runs its own message loop, so this window can be gone when it returns.
  if (m_hWnd == nullptr) return;
  ShowWindow(SW_SHOW);
  if (CWnd* control = GetDlgItem(focusId)) control->SetFocus();
}

// Checks run in the order server, account, password, terms, and the first failure ends the attempt
// with a message. The text fields are copied into the members before the checks, so a failed
// attempt changes them too.
void CDlgLogon::OnOK() {
  GetDlgItemText(IDC_ACCOUNTS, m_szAccounts, LEN_ACCOUNTS);
  GetDlgItemText(IDC_PASSWORD, m_szPassword, LEN_MD5);
  ReadServerAddress();
  if (m_szServerAddr[0] == 0) return ComplainAbout(TEXT("请选择“登录服务器”后再登录！"), IDC_SERVER);
  if (m_szAccounts[0] == 0) return ComplainAbout(TEXT("请您输入帐号后再登录！"), IDC_ACCOUNTS);
  if (m_szPassword[0] == 0) return ComplainAbout(TEXT("请您输入密码后再登录！"), IDC_PASSWORD);
  m_bRemPassword = IsDlgButtonChecked(IDC_REM_PASSWORD) == BST_CHECKED ? 1 : 0;
  m_bAgreeTerms = IsDlgButtonChecked(IDC_AGREE) == BST_CHECKED ? 1 : 0;
  if (m_bAgreeTerms == 0) {
    CInformation information(this);
    information.ShowMessageBox(TEXT("您没有同意本平台用户使用条款，将无法使用本平台产品！"), MB_ICONERROR, 0);
    return;
  }
  ShowWindow(SW_HIDE);
  if (m_DlgFindPassword.m_hWnd != nullptr) m_DlgFindPassword.ShowWindow(SW_HIDE);
  if (CMissionLogon* mission = CMissionLogon::GetInstance()) mission->StartLogon(m_bRemPassword);
}

// The window is created on first use and kept; later calls show it again. The address is copied at
// each opening, so it follows the server field.
void CDlgLogon::ShowFindPassword() {
  if (m_DlgFindPassword.m_hWnd == nullptr) m_DlgFindPassword.Create(CDlgFindPassword::IDD_FIND_PASSWORD, nullptr);
  ReadServerAddress();
  if (m_szServerAddr[0] == 0 || m_DlgFindPassword.m_hWnd == nullptr) return;
  std::memcpy(m_DlgFindPassword.m_szServerAddr, m_szServerAddr, sizeof m_szServerAddr);
  m_DlgFindPassword.ShowWindow(SW_SHOW);
  m_DlgFindPassword.SetActiveWindow();
  m_DlgFindPassword.BringWindowToTop();
  m_DlgFindPassword.SetForegroundWindow();
}

void CDlgLogon::OnBnClickedRegister() {
  m_bAgreeTerms = IsDlgButtonChecked(IDC_AGREE) == BST_CHECKED ? 1 : 0;
  if (m_bAgreeTerms == 0) {
    CInformation information(this);
    information.ShowMessageBox(TEXT("您没有同意本平台用户使用条款，将无法使用本平台产品！"), MB_ICONERROR, 0);
    return;
  }
  ShowWindow(SW_HIDE);
  CString address;
  GetDlgItemText(IDC_SERVER, address);
  // Unlike ReadServerAddress, this trims the field and falls back to the default server, so a
  // field of blanks still gives an address.
  address.Trim();
  if (address.IsEmpty()) address = GetDefaultLogonServer();
  CopyFixedText(m_szServerAddr, LEN_SERVER_ADDRESS, address);
  if (CMissionLogon* mission = CMissionLogon::GetInstance()) mission->ShowRegister();
}

// WM_CLOSE is posted, not sent, so this handler returns before the main window starts to close.
void CDlgLogon::OnCancel() {
  DestroyWindow();
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

void CDlgLogon::OpenSiteLink(LPCTSTR path) {
  ShellExecuteW(nullptr, TEXT("open"), SiteLink(path), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CDlgLogon::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case IDCANCEL:
      // The Escape key (no control) does nothing; the close button cancels.
      if (lParam != 0) OnCancel();
      return TRUE;
    case IDC_ACCOUNTS:
      if (code == CBN_SELCHANGE) OnSelchangeAccounts();
      else if (code == CBN_EDITCHANGE) OnEditchangeAccounts();
      return TRUE;
    case IDC_PASSWORD:
      // Only a change made by the user counts; after it, editing the account name no longer erases
      // the password.
      if (code == EN_CHANGE && !m_bSettingPassword) m_bPasswordByProgram = false;
      return TRUE;
    case IDC_DELETE_RECORD:
      if (code == BN_CLICKED) OnBnClickedDeleteRecord();
      return TRUE;
    case IDC_REGISTER:
      if (code == BN_CLICKED) OnBnClickedRegister();
      return TRUE;
    case IDC_FIND_PASSWORD:
      if (code == BN_CLICKED) ShowFindPassword();
      return TRUE;
    case IDC_TERMS_LINK:
      if (code == STN_CLICKED) OpenSiteLink(TEXT("/forum/viewtopic.php?f=11&t=60"));
      return TRUE;
    case IDC_SITE_LINK_1:
    case IDC_SITE_LINK_2:
      if (code == BN_CLICKED) OpenSiteLink(TEXT(""));
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgLogon::OnTimer(UINT_PTR id) {
  if (id != IDI_CHECK_VERSION) {
    CDialog::OnTimer(id);
    return;
  }
  // Windows timers repeat, so this one is stopped on its first tick to make the check run once.
  KillTimer(IDI_CHECK_VERSION);
  if (CMissionLogon* mission = CMissionLogon::GetInstance()) {
    // The check starts without a button press, so the address has to be read here first.
    ReadServerAddress();
    mission->StartVersionCheck();
  }
}

