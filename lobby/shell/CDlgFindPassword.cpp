/*
 * Runs the two steps of recovering a password: asking the server to mail a code, then setting a
 * new password with that code. Each button handler checks the input, keeps it in members, notes
 * the step in m_cbPendingRequest and activates the mission. OnMissionConnected later builds the
 * matching request from those members, so they must be filled before the activation. Replies
 * conclude the mission and are shown in a box, and lost links are worded by the pending step. The
 * window is hidden, not destroyed, when it is closed.
 */
#include "lobby/shell/CDlgFindPassword.h"

#include <climits>
#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/shell/PasswordLevelBar.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/quilstone/CEncrypt.h"

namespace {

constexpr UINT IDB_BT_QUIT = 389;
constexpr UINT IDB_BT_ITEM = 391;
constexpr WORD DESCRIBE_CHARS = 128;
constexpr int MAILED_CODE_CHARS = 16;
constexpr int MAILED_CODE_LIMIT = 12;
constexpr int MAILED_TEXT_CHARS = 100;

// The decimal value a text starts with, after white space and a sign; 0
// when no digit follows. Values past the range stop at its end.
INT DecimalValueOf(const WCHAR* text) {
  while (*text == u' ' || *text == u'\t' || *text == u'\r' || *text == u'\n') ++text;
  const bool negative = *text == u'-';
  if (*text == u'-' || *text == u'+') ++text;
  long long value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    // The wider type holds one digit past the INT range, so the check below comes before any
    // overflow. The text " -12a" gives -12, and "2147483648" gives INT_MAX.
    value = value * 10 + (*text - u'0');
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return INT(negative ? -value : value);
}

}  // namespace

CDlgFindPassword::CDlgFindPassword() : CAccountFormWindow(IDD_FIND_PASSWORD, LEVEL_POS) {
  m_MissionManager.InsertMissionItem(this);
}

CDlgFindPassword::~CDlgFindPassword() {
  // The mission item is removed before the window goes, so the manager no longer holds this object
  // while it is torn down.
  m_MissionManager.RemoveMissionItem(this);
  if (m_hWnd != nullptr) DestroyWindow();
}

void CDlgFindPassword::DoDataExchange(CDataExchange* pDX) {
  CAccountFormWindow::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ACCOUNTS, m_edAccounts);
  DDX_Control(pDX, IDC_APPLY_CODE, m_btApplyCode);
  DDX_Control(pDX, IDC_MAILED_CODE, m_edMailedCode);
  DDX_Control(pDX, IDC_PASSWORD, m_edPassword);
  DDX_Control(pDX, IDC_PASSWORD_AGAIN, m_edPasswordAgain);
  DDX_Control(pDX, IDC_RESET_PASSWORD, m_btResetPassword);
  DDX_Control(pDX, IDCANCEL, m_btClose);
}

BOOL CDlgFindPassword::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageBack.LoadImageW(module, TEXT("DLG_REGISTER_BACK"));
  m_ImageTitle.LoadImageW(module, TEXT("FINDPASSWORD_TITLE"));
  SetWindowText(TEXT("申请找回密码"));
  if (!m_ImageBack.IsNull())
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOZORDER | SWP_NOMOVE);
  InitPasswordForm(module);
  // The limits are one below the buffer sizes, which leaves room for the terminating zero when the
  // fields are read.
  m_edAccounts.LimitText(LEN_ACCOUNTS - 1);
  m_edMailedCode.LimitText(MAILED_CODE_LIMIT);
  m_edPassword.LimitText(LEN_MD5 - 1);
  m_edPasswordAgain.LimitText(LEN_MD5 - 1);
  m_btClose.SetButtonImage(IDB_BT_QUIT, module);
  m_btApplyCode.SetButtonImage(IDB_BT_ITEM, TEXT("BT_LOGON_ITEM"), module);
  m_btResetPassword.SetButtonImage(IDB_BT_ITEM, TEXT("BT_LOGON_ITEM"), module);
  // Measured after the window has taken the size of the background picture, since the close button
  // is placed 28 pixels from the right edge.
  CRect window;
  GetWindowRect(&window);
  m_btClose.SetWindowPos(nullptr, window.Width() - 28, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  InitAccountEdge();
  return TRUE;
}

void CDlgFindPassword::ShowBox(LPCTSTR text, UINT type, UINT seconds) {
  CInformation information(this);
  information.ShowMessageBox(text, type, seconds);
}

// Shows the box first and then puts the focus on the field at fault. Without a window only the box
// appears.
void CDlgFindPassword::ComplainAbout(LPCTSTR text, int focusId) {
  ShowBox(text, MB_ICONERROR, 0);
  if (m_hWnd == nullptr) return;
  if (CWnd* control = GetDlgItem(focusId)) control->SetFocus();
}

void CDlgFindPassword::ReadAccounts() {
  WCHAR text[LEN_ACCOUNTS] = {};
  GetDlgItemText(IDC_ACCOUNTS, text, LEN_ACCOUNTS);
  CString trimmed(text);
  trimmed.Trim();
  // The whole array is sent later, so it is cleared first; otherwise the end of a longer, earlier
  // name would remain behind a shorter one.
  std::memset(m_szAccounts, 0, sizeof m_szAccounts);
  CopyFixedText(m_szAccounts, LEN_ACCOUNTS, trimmed);
}

// Only the typed check code is tested here. Unlike the reset, this step does not run the account
// name through EfficacyAccounts.
void CDlgFindPassword::OnBnClickedApplyCode() {
  m_MissionManager.SetCustomServer(m_szServerAddr);
  ReadAccounts();
  if (!CheckTypedCode()) {
    ComplainAbout(TEXT("校验码校验验证失败，请重新输入！"), IDC_VALIDATE_EDIT);
    return;
  }
  // Set before the activation, because the mission callbacks choose their request and messages by
  // it.
  m_cbPendingRequest = REQUEST_APPLY;
  m_MissionManager.AvtiveMissionItem(this, false);
}

void CDlgFindPassword::OnBnClickedResetPassword() {
  m_MissionManager.SetCustomServer(m_szServerAddr);
  WCHAR passwordAgain[LEN_MD5] = {};
  WCHAR password[LEN_MD5] = {};
  GetDlgItemText(IDC_PASSWORD, password, LEN_MD5);
  GetDlgItemText(IDC_PASSWORD_AGAIN, passwordAgain, LEN_MD5);
  ReadAccounts();
  // Kept for OnMissionConnected, which hashes it when the link is up.
  std::memcpy(m_szPassword, password, sizeof password);

  const CUserItemElement* element = CUserItemElement::GetInstance();
  WCHAR describe[DESCRIBE_CHARS] = {};
  // The checks run from the top field down and stop at the first failure, so one box appears, the
  // focus goes to that field and no request is sent. The validators put their reason into
  // describe.
  if (!element->EfficacyAccounts(m_szAccounts, describe, DESCRIBE_CHARS)) return ComplainAbout(describe, IDC_ACCOUNTS);
  if (!element->EfficacyPassword(password, describe, DESCRIBE_CHARS)) return ComplainAbout(describe, IDC_PASSWORD);
  // Both buffers start out zeroed, so comparing them whole amounts to comparing the two texts.
  if (std::memcmp(password, passwordAgain, sizeof password) != 0)
    return ComplainAbout(TEXT("您两次输入的帐号密码不一致，请重新输入！"), IDC_PASSWORD);
  if (!CheckTypedCode())
    return ComplainAbout(TEXT("校验码校验验证失败，请重新输入！"), IDC_VALIDATE_EDIT);
  WCHAR mailed[MAILED_CODE_CHARS + 1] = {};
  GetDlgItemText(IDC_MAILED_CODE, mailed, MAILED_CODE_CHARS + 1);
  // An empty field is refused here because DecimalValueOf would turn it into 0.
  if (mailed[0] == 0) return ComplainAbout(TEXT("请输入正确的验证码！"), IDC_MAILED_CODE);
  m_nMailedCode = DecimalValueOf(mailed);
  m_cbPendingRequest = REQUEST_RESET;
  m_MissionManager.AvtiveMissionItem(this, false);
}

// Picks the wording by the pending request. With neither request pending it shows nothing.
void CDlgFindPassword::ReportLinkFailure(LPCTSTR applyText, LPCTSTR resetText) {
  if (m_cbPendingRequest == REQUEST_APPLY) ShowBox(applyText, MB_ICONERROR, FAILURE_BOX_SECONDS);
  else if (m_cbPendingRequest == REQUEST_RESET) ShowBox(resetText, MB_ICONERROR, FAILURE_BOX_SECONDS);
}

bool CDlgFindPassword::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // A failed connection is first tried again through the manager, and the user hears of it only
    // when that call is refused.
    if (!m_MissionManager.AvtiveMissionItem(this, true))
      ReportLinkFailure(TEXT("连接服务器超时，申请找回密码失败！"), TEXT("连接服务器超时，密码修改失败！"));
    return true;
  }
  WCHAR machineId[LEN_MACHINE_ID] = {};
  CCommonService::GetMachineIDEx(machineId);
  if (m_cbPendingRequest == REQUEST_APPLY) {
    tagApplyFindPassword apply{};
    // The sizes are those of the source arrays, so the record's fields must be at least as long.
    // The same holds for the other copies here.
    std::memcpy(apply.szAccounts, m_szAccounts, sizeof m_szAccounts);
    std::memcpy(apply.szMachineID, machineId, sizeof machineId);
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_APPLY_FIND_PASSWORD, &apply, sizeof apply);
  } else if (m_cbPendingRequest == REQUEST_RESET) {
    tagResetPassword reset{};
    std::memcpy(reset.szAccounts, m_szAccounts, sizeof m_szAccounts);
    reset.nMailedCode = m_nMailedCode;
    WCHAR digest[LEN_MD5] = {};
    // The request carries the MD5 text of the password, not the password as typed.
    CEncrypt::MD5Encrypt(m_szPassword, digest);
    std::memcpy(reset.szPassword, digest, sizeof digest);
    std::memcpy(reset.szMachineID, machineId, sizeof machineId);
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_RESET_PASSWORD, &reset, sizeof reset);
  }
  return true;
}

bool CDlgFindPassword::OnMissionClosed(BYTE cbShutReason) {
  // A mission this dialog concluded itself is no failure. Any other close is retried first, and a
  // message follows only if the retry is refused.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE) return true;
  if (m_MissionManager.AvtiveMissionItem(this, true)) return true;
  if (m_cbPendingRequest == REQUEST_APPLY)
    ServiceMission::ShowLinkBroken(*this, &CDlgFindPassword::ShowBox, TEXT("与服务器的连接异常断开了，申请找回密码失败！"));
  else if (m_cbPendingRequest == REQUEST_RESET)
    ServiceMission::ShowLinkBroken(*this, &CDlgFindPassword::ShowBox, TEXT("与服务器的连接异常断开了，设置新密码失败！"));
  return true;
}

// Commands of other groups and unknown subcommands are accepted and ignored. False is returned for
// a reply whose size does not fit.
bool CDlgFindPassword::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_USER_SERVICE) return true;
  const BYTE* data = static_cast<const BYTE*>(pData);
  switch (HIWORD(dwCommand)) {
    case SUB_GP_FIND_PASSWORD_MAILED: {
      // The mission is concluded before the box opens, so it does not wait for the user to close
      // the box.
      m_MissionManager.ConcludeMissionItem(this, false);
      if (wDataSize != sizeof(tagFindPasswordMailed)) return false;
      const CString email = FixedText(reinterpret_cast<const WCHAR*>(data), LEN_EMAIL);
      CString text;
      text.Format(TEXT("服务器已经将验证码发送至您的密保邮箱%s"), email.GetString());
      // The text includes an address from the server and is cut to 100 characters.
      ShowBox(text.Left(MAILED_TEXT_CHARS), MB_ICONINFORMATION, REPLY_BOX_SECONDS);
      return true;
    }
    case SUB_GP_FIND_PASSWORD_BUSY:
      m_MissionManager.ConcludeMissionItem(this, false);
      ShowBox(TEXT("服务器系统繁忙,请稍后再试!"), MB_ICONINFORMATION, REPLY_BOX_SECONDS);
      return true;
    case SUB_GP_OPERATE_SUCCESS:
      m_MissionManager.ConcludeMissionItem(this, false);
      ShowBox(TEXT("密码重置成功,请牢记您的密码!"), MB_ICONINFORMATION, REPLY_BOX_SECONDS);
      return true;
    case SUB_GP_OPERATE_FAILURE: {
      // The text follows the first four bytes, so shorter data has to be turned away before the
      // subtraction. A reply of 24 bytes leaves (24 - 4) / 2 = 10 characters.
      if (wDataSize < 4) return false;
      m_MissionManager.ConcludeMissionItem(this, false);
      const CString description =
          FixedText(reinterpret_cast<const WCHAR*>(data + 4), int((wDataSize - 4) / sizeof(WCHAR)));
      // A failure without a description ends the mission with no box.
      if (!description.IsEmpty()) ShowBox(description, MB_ICONERROR, REPLY_BOX_SECONDS);
      return true;
    }
    default:
      return true;
  }
}

// Hiding keeps the window and its typed fields for the next time it is shown; the destructor
// destroys it.
void CDlgFindPassword::OnOK() { ShowWindow(SW_HIDE); }

void CDlgFindPassword::OnCancel() { ShowWindow(SW_HIDE); }

BOOL CDlgFindPassword::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The two buttons consume all their notifications but act only on a click. Other ids go to the
  // shared password form first, and to CDialog only if the form does not take them.
  switch (id) {
    case IDC_APPLY_CODE:
      if (code == BN_CLICKED) OnBnClickedApplyCode();
      return TRUE;
    case IDC_RESET_PASSWORD:
      if (code == BN_CLICKED) OnBnClickedResetPassword();
      return TRUE;
    default:
      return OnPasswordFormCommand(id, code) ? TRUE : CDialog::OnCommand(wParam, lParam);
  }
}

// The title is skipped if its picture did not load, while the password level is drawn in either
// case.
void CDlgFindPassword::DrawOverBackground(CDC* dc) {
  if (!m_ImageTitle.IsNull()) m_ImageTitle.DrawImage(dc, TITLE_POS.x, TITLE_POS.y);
  DrawPasswordLevel(dc);
}

