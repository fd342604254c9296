/*
 * Changes the user's logon password in two stages. A click checks the typed passwords locally,
 * copies them into members and activates the mission; once the connection stands,
 * OnMissionConnected sends both as MD5 digests. A success reply updates the digest held for the
 * logged-on user and, if passwords are remembered, the registry, and then the page is cleared. The
 * members must therefore stay filled from the click until the reply is handled. The strength
 * picture runs beside this, driven by edits of the new password and drawn in the background.
 */
#include "lobby/shell/CDlgServicePassword.h"

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/shell/PasswordLevelBar.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"
#include "platform/quilstone/CDataProtection.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/sharedrift/CParameterGlobal.h"

namespace {

constexpr UINT FAILURE_BOX_SECONDS = 30;
constexpr UINT REPLY_BOX_SECONDS = 60;
constexpr WORD DESCRIBE_CHARS = 128;


}  // namespace

CDlgServicePassword::CDlgServicePassword() : CDlgServiceItem(IDD_SERVICE_PASSWORD, 1) {
  // Registers the page as the mission item, the same object that is later passed to Activate,
  // AvtiveMissionItem and ConcludeMissionItem.
  m_MissionManager.InsertMissionItem(this);
}

CDlgServicePassword::~CDlgServicePassword() {
  // The manager is told to drop its pointer to this page while the page is still whole.
  m_MissionManager.RemoveMissionItem(this);
  // The passwords typed are not kept past the page.
  std::memset(m_szSrcPassword, 0, sizeof m_szSrcPassword);
  std::memset(m_szDesPassword, 0, sizeof m_szDesPassword);
}

void CDlgServicePassword::DoDataExchange(CDataExchange* pDX) {
  CDlgServiceItem::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OLD_PASSWORD, m_edOldPassword);
  DDX_Control(pDX, IDC_NEW_PASSWORD, m_edNewPassword);
  DDX_Control(pDX, IDC_CONFIRM_PASSWORD, m_edConfirmPassword);
  DDX_Control(pDX, IDC_MODIFY_PASSWORD, m_btModifyPassword);
}

BOOL CDlgServicePassword::OnInitDialog() {
  CDlgServiceItem::OnInitDialog();
  m_ImagePasswordLevel.LoadImageW(AfxGetResourceHandle(), u"PASSWORD_LEVEL");
  // The limit leaves room for the terminator in the LEN_SERVICE_PASSWORD buffers that the text is
  // later read into.
  for (CPasswordEdit* edit : {&m_edOldPassword, &m_edNewPassword, &m_edConfirmPassword})
    edit->LimitText(LEN_SERVICE_PASSWORD - 1);
  return TRUE;
}

// Paints background and strength picture into a memory bitmap and copies it over in one step, so
// the bare background never flashes between them. The picture belongs to the erase step, so a new
// level shows only after an erasing repaint.
BOOL CDlgServicePassword::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap picture;
  picture.CreateCompatibleBitmap(dc, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&picture);
  memory.FillSolidRect(&client, CSkinDialog::GetBackColor());
  if (!m_ImagePasswordLevel.IsNull())
    DrawPasswordLevel(&memory, m_ImagePasswordLevel, LEVEL_POS, m_cbPasswordLevel);
  dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is declared after the memory DC and so destroyed before it; it must be selected out
  // first, because GDI does not delete a bitmap that is still selected.
  memory.SelectObject(old);
  return TRUE;
}

// Enter walks through the fields: from the old password to the new one, on to the confirmation,
// and from there it submits. In an empty field it does nothing, but the key is still consumed, so
// it does not reach the dialog's default handling.
BOOL CDlgServicePassword::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    CEdit* edits[] = {&m_edOldPassword, &m_edNewPassword, &m_edConfirmPassword};
    for (int i = 0; i < 3; ++i) {
      if (msg->hwnd != edits[i]->m_hWnd)
        continue;
      if (edits[i]->GetWindowTextLength() > 0) {
        if (i < 2)
          edits[i + 1]->SetFocus();
        else
          OnBnClickedModifyPassword();
      }
      return TRUE;
    }
  }
  return CDlgServiceItem::PreTranslateMessage(msg);
}

BOOL CDlgServicePassword::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_MODIFY_PASSWORD && HIWORD(wParam) == BN_CLICKED) {
    OnBnClickedModifyPassword();
    return TRUE;
  }
  if (LOWORD(wParam) == IDC_NEW_PASSWORD && HIWORD(wParam) == EN_CHANGE) {
    OnChangeNewPassword();
    return TRUE;
  }
  return CDlgServiceItem::OnCommand(wParam, lParam);
}

void CDlgServicePassword::OnChangeNewPassword() {
  WCHAR password[LEN_SERVICE_PASSWORD] = {};
  GetDlgItemText(IDC_NEW_PASSWORD, password, LEN_SERVICE_PASSWORD);
  const BYTE level = CUserItemElement::GetInstance()->GetPasswordLevel(password);
  // The local copy of the typed password is cleared as soon as the level is known.
  std::memset(password, 0, sizeof password);
  if (level == m_cbPasswordLevel)
    return;
  m_cbPasswordLevel = level;
  // TRUE asks for an erase, and OnEraseBkgnd is where the level is drawn; with FALSE the old
  // picture would stay.
  Invalidate(TRUE);
}

void CDlgServicePassword::ResetPasswords() {
  m_edOldPassword.SetWindowText(u"");
  m_edNewPassword.SetWindowText(u"");
  m_edConfirmPassword.SetWindowText(u"");
}

// Runs four checks in order: the old password against the held digest, the two new entries against
// each other, the rules of EfficacyPassword, and new against old. The first failure wipes the
// local copies, shows its message and sets the focus to the field to correct. Two empty new
// entries pass the second check and are left to EfficacyPassword.
void CDlgServicePassword::OnBnClickedModifyPassword() {
  WCHAR oldPassword[LEN_SERVICE_PASSWORD] = {};
  WCHAR newPassword[LEN_SERVICE_PASSWORD] = {};
  WCHAR confirm[LEN_SERVICE_PASSWORD] = {};
  GetDlgItemText(IDC_OLD_PASSWORD, oldPassword, LEN_SERVICE_PASSWORD);
  GetDlgItemText(IDC_NEW_PASSWORD, newPassword, LEN_SERVICE_PASSWORD);
  GetDlgItemText(IDC_CONFIRM_PASSWORD, confirm, LEN_SERVICE_PASSWORD);
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  TCHAR oldDigest[LEN_SERVICE_PASSWORD] = {};
  CEncrypt::MD5Encrypt(oldPassword, oldDigest);
  // An empty old password or a missing user record counts as a mismatch. The digests are compared
  // without regard to letter case.
  const bool oldMatches = oldPassword[0] != 0 && own != nullptr &&
                          CString(oldDigest).CompareNoCase(FixedText(own->szPassword, LEN_SERVICE_PASSWORD)) == 0;
  WCHAR describe[DESCRIBE_CHARS] = {};
  // The message buffer is left out on purpose: describe is still shown after the wipe.
  auto wipe = [&] {
    std::memset(oldPassword, 0, sizeof oldPassword);
    std::memset(newPassword, 0, sizeof newPassword);
    std::memset(confirm, 0, sizeof confirm);
  };
  if (!oldMatches) {
    wipe();
    ServiceMission::ShowBox(this, u"原帐号密码错误，请重新输入！", MB_ICONERROR, 0);
    m_edOldPassword.SetFocus();
    return;
  }
  // Whole buffers are compared, not just the text. This relies on all of them being zero-filled
  // before the read, so that the space behind the terminator is equal too.
  if (std::memcmp(newPassword, confirm, sizeof newPassword) != 0) {
    wipe();
    ServiceMission::ShowBox(this, u"两次输入的新帐号密码不一致，请重新输入！", MB_ICONERROR, 0);
    m_edNewPassword.SetFocus();
    return;
  }
  if (!CUserItemElement::GetInstance()->EfficacyPassword(newPassword, describe, DESCRIBE_CHARS)) {
    wipe();
    ServiceMission::ShowBox(this, describe, MB_ICONERROR, 0);
    m_edNewPassword.SetFocus();
    return;
  }
  if (std::memcmp(newPassword, oldPassword, sizeof newPassword) == 0) {
    wipe();
    ServiceMission::ShowBox(this, u"您所输入的新密码与原密码一致，请重新输入新密码！", MB_ICONERROR, 0);
    m_edNewPassword.SetFocus();
    m_edNewPassword.SetWindowText(u"");
    m_edConfirmPassword.SetWindowText(u"");
    return;
  }
  // The request code and both passwords must be in the members before Activate, because
  // OnMissionConnected builds the request from them after this method's locals are wiped.
  m_cbRequestCode = REQUEST_LOGON_PASSWORD;
  std::memcpy(m_szSrcPassword, oldPassword, sizeof m_szSrcPassword);
  std::memcpy(m_szDesPassword, newPassword, sizeof m_szDesPassword);
  wipe();
  m_btModifyPassword.EnableWindow(FALSE);
  // If the mission cannot start, the button is given back here.
  if (!ServiceMission::Activate(m_MissionManager, this)) {
    m_btModifyPassword.EnableWindow(TRUE);
    ResetPasswords();
  }
}

// Zero means connected, and the request goes out. On an error AvtiveMissionItem is asked first; if
// it returns true the page stays as it is, and otherwise the button and fields are reset and the
// failure is shown.
bool CDlgServicePassword::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode == 0) {
    if (m_cbRequestCode == REQUEST_LOGON_PASSWORD) {
      const tagGlobalUserData* own = ServiceMission::OwnUser();
      tagModifyLogonPass request{};
      request.dwUserID = own != nullptr ? own->dwUserID : 0;
      TCHAR digest[LEN_SERVICE_PASSWORD] = {};
      CEncrypt::MD5Encrypt(m_szDesPassword, digest);
      std::memcpy(request.szDesPassword, digest, sizeof request.szDesPassword);
      // The digest buffer is used twice, so the new password's digest has to be copied into the
      // request before this call overwrites it.
      CEncrypt::MD5Encrypt(m_szSrcPassword, digest);
      std::memcpy(request.szScrPassword, digest, sizeof request.szScrPassword);
      m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, &request, sizeof request);
    }
    return true;
  }
  if (m_MissionManager.AvtiveMissionItem(this, true))
    return true;
  m_btModifyPassword.EnableWindow(TRUE);
  ResetPasswords();
  ServiceMission::ShowBox(this, u"连接服务器超时，密码修改失败！", MB_ICONERROR, FAILURE_BOX_SECONDS);
  return true;
}

bool CDlgServicePassword::OnMissionClosed(BYTE cbShutReason) {
  // A close with MISSION_CLOSED_CONCLUDE gets no new attempt and no message, just the reset below.
  // For other reasons AvtiveMissionItem is tried before the break is reported.
  if (cbShutReason != MISSION_CLOSED_CONCLUDE) {
    if (m_MissionManager.AvtiveMissionItem(this, true))
      return true;
    ServiceMission::ShowLinkBroken(this, u"与服务器的连接异常断开了，用户密码修改失败！");
  }
  m_btModifyPassword.EnableWindow(TRUE);
  ResetPasswords();
  return true;
}

// Writes two forms of the new password under the user's key, for example UserInfo\1234 for user
// 1234: the scrambled text and the protected digest. It reads m_szDesPassword, so it must run
// before FinishRequest clears that. If the key does not open, nothing is written.
void CDlgServicePassword::UpdateRememberedPassword(DWORD userID, LPCTSTR digest) {
  CString path;
  path.Format(u"UserInfo\\%ld", long(userID));
  CRegeditKey userKey;
  if (!userKey.OpenRegKey(path, false))
    return;
  TCHAR scrambled[512] = {};
  CEncrypt::XorEncrypt(m_szDesPassword, scrambled, 512);
  userKey.WriteValue(u"UserPassword", scrambled);
  userKey.WriteValue(u"UserPassToken", CDataProtection::ProtectText(digest).c_str());
}

// Common end of a success and a failure reply: the page is ready for another try and the member
// copies of both passwords are zeroed.
void CDlgServicePassword::FinishRequest() {
  m_btModifyPassword.EnableWindow(TRUE);
  ResetPasswords();
  std::memset(m_szSrcPassword, 0, sizeof m_szSrcPassword);
  std::memset(m_szDesPassword, 0, sizeof m_szDesPassword);
  m_edOldPassword.SetFocus();
}

// Commands of other main groups and unknown sub-commands are accepted and ignored. A reply shorter
// than its fixed head returns false before anything is read or changed.
bool CDlgServicePassword::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_USER_SERVICE)
    return true;
  const auto* data = static_cast<const BYTE*>(pData);
  const WORD sub = HIWORD(dwCommand);
  if (sub == SUB_GP_OPERATE_SUCCESS) {
    if (wDataSize < sizeof(tagOperateSuccessHead))
      return false;
    m_MissionManager.ConcludeMissionItem(this, false);
    if (m_cbRequestCode == REQUEST_LOGON_PASSWORD) {
      if (tagGlobalUserData* own = ServiceMission::OwnUser()) {
        TCHAR digest[LEN_SERVICE_PASSWORD] = {};
        CEncrypt::MD5Encrypt(m_szDesPassword, digest);
        // The held digest follows the change, so the old-password check of a later click accepts
        // the new password without another logon.
        std::memcpy(own->szPassword, digest, sizeof own->szPassword);
        const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
        if (parameters != nullptr && parameters->m_bRememberPassword != 0)
          UpdateRememberedPassword(own->dwUserID, digest);
      }
    }
    // The typed passwords are gone before the answer shows.
    FinishRequest();
    const CString message = ServiceMission::ReplyText(data, wDataSize, sizeof(tagOperateSuccessHead));
    if (!message.IsEmpty())
      ServiceMission::ShowBox(this, message, MB_ICONINFORMATION, REPLY_BOX_SECONDS);
    return true;
  }
  if (sub == SUB_GP_OPERATE_FAILURE) {
    if (wDataSize < 4)
      return false;
    m_MissionManager.ConcludeMissionItem(this, false);
    FinishRequest();
    // The text starts behind the first 4 bytes, which is why shorter replies were turned away
    // above.
    const CString message = ServiceMission::ReplyText(data, wDataSize, 4);
    if (!message.IsEmpty())
      ServiceMission::ShowBox(this, message, MB_ICONERROR, REPLY_BOX_SECONDS);
    return true;
  }
  return true;
}
