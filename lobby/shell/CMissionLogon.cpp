/*
 * Takes the user from the logon or registration window through the server's replies to the running
 * lobby. A start method notes the request and activates the mission, OnMissionConnected sends the
 * packet that fits the request and the form mode, and OnMissionData hands each reply to its
 * handler. A success fills the global user data and must come before the finish, which saves the
 * account, destroys both forms and announces the logon. Failures and cancels remove the connecting
 * window and bring back the form the user came from.
 */
#include "lobby/shell/CMissionLogon.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/CServerListData.h"
#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/shell/CPlatformFrame.h"
#include "lobby/shell/CServerListView.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/mfc/CWinApp.h"
#include "platform/patchwell/Patchwell.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/quilstone/CDataProtection.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinShell.h"
#include "protocol/CPacketItemReader.h"
#include "lobby/base/FixedText.h"
#include "protocol/LogonRecords.h"

CMissionLogon* CMissionLogon::m_pMissionLogon = nullptr;

namespace {

constexpr UINT MB_INFORMATION_YESNO = MB_YESNO | MB_ICONINFORMATION;
constexpr UINT FAILURE_BOX_SECONDS = 60;

void ShowBox(CWnd* parent, LPCTSTR text, UINT type) {
  CInformation information(parent);
  information.ShowMessageBox(text, type, 0);
}

// N comes from the target array, and at most N - 1 characters are taken from the source: a target
// of 32 gets no more than 31 and keeps room for its terminator. The source length bounds the read
// when it is the shorter one.
template <std::size_t N>
void CopyText(WCHAR (&target)[N], const WCHAR* source, std::size_t sourceChars) {
  const CString text = FixedText(source, int(std::min(N - 1, sourceChars)));
  CopyFixedText(target, int(N), text);
}

}  // namespace

CMissionLogon::CMissionLogon() {
  // The object is both the connecting window and its sink, so a cancel in that window arrives at
  // OnStatusCancel below.
  SetStatusViewSink(this);
  if (m_pMissionLogon == nullptr) m_pMissionLogon = this;
}

CMissionLogon::~CMissionLogon() {
  // The forms are destroyed first, while GetInstance can still return this object to them.
  m_pDlgLogon.reset();
  m_pDlgRegister.reset();
  if (m_pMissionLogon == this) m_pMissionLogon = nullptr;
}

void CMissionLogon::HideStatusWindow() {
  if (m_hWnd != nullptr) DestroyWindow();
}

void CMissionLogon::ShowLogon() {
  // While a mission runs neither the form nor the mode may change, because OnMissionConnected
  // picks its packet by m_bRegister. Callers that want a form back therefore conclude the mission
  // first.
  if (IsMissionActive()) return;
  m_bRegister = 0;
  // The dialog object is kept between calls; only a missing window is created again.
  if (!m_pDlgLogon) m_pDlgLogon = std::make_unique<CDlgLogon>();
  if (m_pDlgLogon->m_hWnd == nullptr) m_pDlgLogon->Create(CDlgLogon::IDD_LOGON, nullptr);
  if (m_pDlgLogon->m_hWnd == nullptr) return;
  m_pDlgLogon->ShowWindow(SW_SHOW);
  m_pDlgLogon->SetForegroundWindow();
  // The other form is hidden last, so a failed creation above leaves it on the screen.
  if (m_pDlgRegister && m_pDlgRegister->m_hWnd != nullptr) m_pDlgRegister->ShowWindow(SW_HIDE);
}

void CMissionLogon::ShowRegister() {
  if (IsMissionActive()) return;
  // From here on a logon start sends the registration record, and failures return to this form,
  // until ShowLogon resets the mode.
  m_bRegister = 1;
  if (!m_pDlgRegister) m_pDlgRegister = std::make_unique<CDlgRegister>();
  if (m_pDlgRegister->m_hWnd == nullptr) m_pDlgRegister->Create(CDlgRegister::IDD_REGISTER, nullptr);
  if (m_pDlgRegister->m_hWnd == nullptr) return;
  m_pDlgRegister->ShowWindow(SW_SHOW);
  m_pDlgRegister->SetForegroundWindow();
  if (m_pDlgLogon && m_pDlgLogon->m_hWnd != nullptr) m_pDlgLogon->ShowWindow(SW_HIDE);
}

void CMissionLogon::ShowFindPassword() {
  ShowLogon();
  // ShowLogon returns early during a mission and may fail to create the window, so its result has
  // to be tested here.
  if (!m_pDlgLogon || m_pDlgLogon->m_hWnd == nullptr) return;
  m_pDlgLogon->ShowWindow(SW_HIDE);
  m_pDlgLogon->ShowFindPassword();
}

CWnd* CMissionLogon::CurrentForm() const {
  if (m_bRegister != 0) return m_pDlgRegister.get();
  return m_pDlgLogon.get();
}

void CMissionLogon::ShowCurrentForm() {
  if (m_bRegister != 0) ShowRegister();
  else ShowLogon();
}

void CMissionLogon::TakeServerAddress() {
  WCHAR address[LEN_SERVER_ADDRESS] = {};
  // The address is taken from the logon window in register mode too.
  if (m_pDlgLogon) std::memcpy(address, m_pDlgLogon->m_szServerAddr, sizeof address);
  // The copied array may be filled to its end, so the last slot is forced to zero before it is
  // used as text.
  address[LEN_SERVER_ADDRESS - 1] = 0;
  GetMissionManager()->SetCustomServer(address);
}

bool CMissionLogon::StartVersionCheck() {
  // The check never interrupts a running mission, unlike StartLogon, which ends it.
  if (IsMissionActive() || GetMissionManager() == nullptr) return false;
  TakeServerAddress();
  // Both are set before the activation, so that they hold whenever the link opens. The flag says
  // that the check has not gone out yet, while m_eRequest lasts beyond the sending.
  m_bCheckVersion = 1;
  m_eRequest = Request::VersionCheck;
  if (!GetMissionManager()->AvtiveMissionItem(this, false)) {
    m_bCheckVersion = 0;
    ShowBox(m_pDlgLogon.get(), TEXT("服务器连接失败，请检查网络配置以及网络连接状况！"), MB_ICONERROR);
    return false;
  }
  // The status is asked for only after the activation has succeeded.
  if (GetLogonMissionManager()->GetServerStatus() == 1) {
    ShowBox(m_pDlgLogon.get(), TEXT("服务器正在维护中，请关注游戏公告！"), MB_ICONERROR);
    return false;
  }
  return true;
}

bool CMissionLogon::StartLogon(BYTE bRemPassword) {
  if (GetMissionManager() == nullptr) return false;
  // A running mission, such as a version check still waiting for its answer, is concluded first.
  // OnMissionClosed does not retry after a conclude, so the old request does not come back.
  if (IsMissionActive()) GetMissionManager()->ConcludeMissionItem(this, false);
  // A version check that had not gone out yet gives way to the logon.
  m_bCheckVersion = 0;
  m_eRequest = Request::Logon;
  // A success left from an earlier attempt must not let this one finish.
  m_bLogonSucceeded = false;
  TakeServerAddress();
  if (!GetMissionManager()->AvtiveMissionItem(this, false)) {
    ShowBox(m_pDlgLogon.get(), TEXT("服务器连接失败，请检查网络配置以及网络连接状况！"), MB_ICONERROR);
    ShowCurrentForm();
    return false;
  }
  // Kept for UpdateUserInfo, which runs only when the logon finishes.
  m_bRemPassword = bRemPassword;
  CGlobalServer::SetLastServerName(GetMissionManager()->GetCustomServer().c_str());
  ShowStatusWindow(TEXT("正在连接服务器，请耐心稍候片刻..."));
  return true;
}

bool CMissionLogon::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // Cleared on failure as well, so IsVersionCheckPending does not stay true after the attempt is
    // over.
    m_bCheckVersion = 0;
    HideStatusWindow();
    ShowBox(m_pDlgLogon.get(), TEXT("无法连接游戏服务器，请检查您的网络连接或查看网站公告！"), MB_ICONERROR);
    ShowCurrentForm();
    // The version check runs once: after a failed one the user may still
    // try to log on (the server can demand an update then).
    if (m_pDlgLogon) m_pDlgLogon->EnableLogonButtons();
    return true;
  }
  // The request decides here, not m_bCheckVersion: that flag is cleared by the first link, and the
  // new link of a retry must send the check again.
  if (m_eRequest == Request::VersionCheck) {
    m_bCheckVersion = 0;
    const tagVersionCheck check{VERSION_PLAZA, DEVICE_KIND};
    GetMissionManager()->SendData(MDM_GP_LOGON, SUB_GP_VERSION_CHECK, &check, sizeof check);
    return true;
  }
  if (m_bRegister != 0) {
    BYTE record[sizeof(tagRegisterAccounts)] = {};
    // The form fills the buffer and returns the number of bytes used, and just that many are sent.
    const WORD size = m_pDlgRegister ? m_pDlgRegister->ConstructRegisterPacket(record, sizeof record) : 0;
    ShowStatusWindow(TEXT("正在登录 (若无回应请重试)"));
    GetMissionManager()->SendData(MDM_GP_LOGON, SUB_GP_REGISTER_ACCOUNTS, record, size);
    return true;
  }
  tagLogonAccounts logon{};
  logon.dwPlazaVersion = VERSION_PLAZA;
  logon.cbDeviceKind = DEVICE_KIND;
  // Text is prepared in zeroed local arrays and then copied as bytes into the record, so unused
  // characters go out as zeros.
  WCHAR machineId[LEN_MACHINE_ID] = {};
  WCHAR digest[LEN_MD5] = {};
  CCommonService::GetMachineIDEx(machineId);
  std::memcpy(logon.szMachineID, machineId, sizeof machineId);
  if (m_pDlgLogon) {
    // The record carries the MD5 digest of the typed password, not the text itself.
    CEncrypt::MD5Encrypt(m_pDlgLogon->m_szPassword, digest);
    CopyFixedText(logon.szAccounts, LEN_ACCOUNTS, FixedText(m_pDlgLogon->m_szAccounts, LEN_ACCOUNTS));
  }
  std::memcpy(logon.szPassword, digest, sizeof digest);
  // The same digest is kept in the user data, from where UpdateUserInfo later writes it to the
  // registry.
  if (CGlobalUserInfo* user = CGlobalUserInfo::GetInstance())
    CopyText(user->GetGlobalUserData()->szPassword, digest, LEN_MD5);
  ShowStatusWindow(TEXT("正在登录 (若无回应请重试)"));
  GetMissionManager()->SendData(MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, &logon, sizeof logon);
  return true;
}

bool CMissionLogon::OnMissionClosed(BYTE cbShutReason) {
  // The mission's own conclude needs no message: the code that asked for it deals with the
  // windows.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE) return true;
  // After any other close the mission is activated again and the connecting window stays. The next
  // link repeats the request in m_eRequest; the form returns only if this activation fails.
  if (GetMissionManager()->AvtiveMissionItem(this, true)) return true;
  HideStatusWindow();
  ShowBox(m_pDlgLogon.get(), TEXT("连接服务器出现问题，请重新尝试！"), MB_ICONERROR);
  ShowCurrentForm();
  if (m_pDlgLogon) m_pDlgLogon->EnableLogonButtons();
  return true;
}

bool CMissionLogon::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  const WORD main = LOWORD(dwCommand), sub = HIWORD(dwCommand);
  // Commands outside this range are refused. A number inside it that has no case below is refused
  // too, by the default branch.
  if (main != MDM_GP_LOGON || sub < SUB_GP_LOGON_SUCCESS || sub > SUB_GP_UPDATE_NOTIFY) return false;
  const BYTE* data = static_cast<const BYTE*>(pData);
  switch (sub) {
    case SUB_GP_LOGON_SUCCESS: return OnLogonSuccess(data, wDataSize);
    // The handler subtracts 4 from the size to find the text length, so a shorter reply has to be
    // stopped here.
    case SUB_GP_LOGON_FAILURE: return wDataSize >= 4 && OnLogonFailure(data, wDataSize);
    case SUB_GP_LOGON_FINISH: return OnLogonFinish(data, wDataSize);
    case SUB_GP_VERSION_ACCEPTED:
      // The check needs no more from the link, which is concluded before the buttons let the user
      // start a logon.
      GetMissionManager()->ConcludeMissionItem(this, false);
      if (m_pDlgLogon) m_pDlgLogon->EnableLogonButtons();
      return true;
    case SUB_GP_UPDATE_NOTIFY: return wDataSize == sizeof(tagUpdateNotify) && OnUpdateNotify(data);
    default: return false;
  }
}

bool CMissionLogon::OnLogonSuccess(const BYTE* pData, WORD wDataSize) {
  // Only a minimum is required, because optional items may follow the fixed record.
  if (wDataSize < sizeof(tagLogonSuccess)) return false;
  tagLogonSuccess record;
  std::memcpy(&record, pData, sizeof record);
  if (CGlobalUserInfo* info = CGlobalUserInfo::GetInstance()) {
    tagGlobalUserData* user = info->GetGlobalUserData();
    user->dwUserID = record.dwUserID;
    user->wFaceID = record.wFaceID;
    user->dwCustomID = record.dwCustomID;
    CopyText(user->szAccounts, record.szAccounts, LEN_ACCOUNTS);
    CopyText(user->szNickName, record.szNickName, LEN_NICKNAME);
    user->cbGender = record.cbGender;
    user->cbCountry = record.cbCountry;
    user->cbProvince = record.cbProvince;
    user->dwSocietyID = record.dwSocietyID;
    CopyText(user->szSocietyName, record.szSocietyName, LEN_SOCIETY);
    user->cbSocietyRole = record.cbSocietyPosition;
    // The unsigned field is read as signed, so a negative score survives: 0xFFFFFFFF becomes -1.
    user->lRatingScore = LONG(record.dwRatingScore);
    user->lMatchScore = LONG(record.dwMatchPoints);
    user->cbScoreByte = record.cbStatisticsByte;
    user->dwExperience = record.dwExperience;
    user->dwCharm = record.dwLoveLiness;
    user->dwWealth = record.dwWealth;
    user->dwWinCount = record.dwWinCount;
    user->dwLostCount = record.dwLostCount;
    user->dwDrawCount = record.dwDrawCount;
    user->dwUnknownCounterB = record.dwUnknownCounterB;
    user->dwUnknownCounterC = record.dwUnknownCounterC;
    user->lUnknownCounterD = LONGLONG(record.qwUnknownCounterD);
    user->dwIngot = record.dwIngot;
    user->dwUnknownCounterA = record.dwUnknownCounterA;
    user->lSilver = SCORE(record.qwSilver);
    user->dwUserFlags = record.dwPropertyFlags;
    // The own custom face from the local store, when it holds this one.
    if (CCustomFaceManager* faces = CCustomFaceManager::GetInstance(); faces != nullptr && user->dwCustomID != 0)
      faces->LoadUserCustomFace(user->dwUserID, user->dwCustomID, user->CustomFaceInfo);
  }
  // Any nonzero byte is stored as 1.
  if (CParameterGlobal* parameters = CParameterGlobal::GetInstance())
    parameters->m_bShowLoadLabel = record.cbShowLoadLabel != 0 ? 1 : 0;
  // What lies behind the record is the item area: a reply 10 bytes longer than the record passes
  // 10 bytes on, one of exact size passes none.
  ReadLogonItems(pData + sizeof record, WORD(wDataSize - sizeof record));
  m_bLogonSucceeded = true;
  SetStatusText(TEXT("正在获取游戏列表..."));
  return true;
}

void CMissionLogon::ReadLogonItems(const BYTE* items, WORD size) {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  if (info == nullptr) return;
  tagGlobalUserData* user = info->GetGlobalUserData();
  CPacketItemReader reader(items, size);
  // Items may come in any order. An unknown kind or an unfitting size is passed over, and the walk
  // ends at DTP_NULL.
  for (;;) {
    tagPacketItemHead head{};
    const BYTE* data = static_cast<const BYTE*>(reader.GetPacketData(head));
    if (head.wDataDescribe == DTP_NULL) break;
    // The record is copied whole, so the item must have exactly its size.
    if (head.wDataDescribe == DTP_MEMBER_INFO && head.wDataSize == sizeof(tagMemberInfo)) {
      tagMemberInfo member;
      std::memcpy(&member, data, sizeof member);
      user->cbMemberOrder = member.cbMemberOrder;
      user->wMemberDays = member.wMemberDays;
    } else if (head.wDataDescribe == DTP_UNDER_WRITE && head.wDataSize <= MAX_UNDER_WRITE_BYTES) {
      // Cleared first, so that a shorter signature leaves no tail of a longer one behind it.
      std::memset(user->szUnderWrite, 0, sizeof user->szUnderWrite);
      // An empty item has no data to copy: it only clears the signature.
      const std::size_t bytes = head.wDataSize / sizeof(WCHAR) * sizeof(WCHAR);
      // The length is rounded down to whole characters: an item of 7 bytes copies 6.
      if (bytes > 0) std::memcpy(user->szUnderWrite, data, bytes);
    }
  }
}

bool CMissionLogon::OnLogonFailure(const BYTE* pData, WORD wDataSize) {
  // Concluded before the form is shown, because ShowLogon and ShowRegister do nothing while the
  // mission is active.
  GetMissionManager()->ConcludeMissionItem(this, false);
  HideStatusWindow();
  // The first 4 bytes are skipped and the rest is text: a reply of 24 bytes holds (24 - 4) / 2 =
  // 10 characters. An odd last byte is dropped.
  std::u16string description((wDataSize - 4) / sizeof(WCHAR), u'\0');
  std::memcpy(description.data(), pData + 4, description.size() * sizeof(WCHAR));
  // Cuts the text at its first zero. Without one, find gives npos and the whole text stays.
  description = description.substr(0, description.find(u'\0'));
  // The form comes back first and owns the box, so that the box stands
  // above it rather than alone on the desktop.
  ShowCurrentForm();
  // An empty description brings the form back without a box.
  if (!description.empty()) {
    CInformation information(CurrentForm());
    information.ShowMessageBox(description.c_str(), MB_ICONERROR, FAILURE_BOX_SECONDS);
  }
  return true;
}

bool CMissionLogon::OnLogonFinish(const BYTE* pData, WORD wDataSize) {
  // A finish without a success before it would log on nobody.
  if (wDataSize != sizeof(tagLogonFinish) || !m_bLogonSucceeded) return false;
  // The success is used up, so a second finish is refused.
  m_bLogonSucceeded = false;
  tagLogonFinish finish;
  std::memcpy(&finish, pData, sizeof finish);
  if (CParameterGlobal* parameters = CParameterGlobal::GetInstance()) {
    parameters->m_wLogonFinishData[0] = finish.wFinishData[0];
    parameters->m_wLogonFinishData[1] = finish.wFinishData[1];
  }
  // This must run before the forms are reset, as it reads the typed password from them.
  UpdateUserInfo();
  HideStatusWindow();
  m_pDlgLogon.reset();
  m_pDlgRegister.reset();
  if (CPlatformFrame* frame = CPlatformFrame::GetInstance()) frame->WebBrowse(SiteLink(TEXT("/plaza")), false);
  // The link is concluded before the platform event, so receivers of the event find the logon
  // mission over.
  GetMissionManager()->ConcludeMissionItem(this, false);
  if (CPlatformEvent* events = CPlatformEvent::GetInstance()) events->SendPlatformEvent(PLATFORM_EVENT_LOGON);
  // The store's one sink is the server tree.
  CServerListData* store = CServerListData::GetInstance();
  // The cast gives null when there is no store, no sink or a sink of another type, and then
  // nothing is expanded.
  if (auto* tree = dynamic_cast<CServerListView*>(store != nullptr ? store->GetSink() : nullptr))
    tree->ExpandAllItems(tree->GetRootItem());
  RequestOwnCustomFace();
  return true;
}

void CMissionLogon::RequestOwnCustomFace() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  CCustomFaceManager* faces = CCustomFaceManager::GetInstance();
  if (info == nullptr || faces == nullptr) return;
  const tagGlobalUserData* user = info->GetGlobalUserData();
  // A custom id with an empty picture means that the local load in OnLogonSuccess did not fill it.
  // Without a custom id there is nothing to fetch.
  if (user->dwCustomID != 0 && user->CustomFaceInfo.dwDataSize == 0)
    faces->DownloadUserCustomFace(user->dwUserID, user->dwCustomID);
}

bool CMissionLogon::OnUpdateNotify(const BYTE* pData) {
  tagUpdateNotify notify;
  std::memcpy(&notify, pData, sizeof notify);
  // The user gets a choice only when the update is advised and not demanded. With both bytes at 1,
  // for instance, the question is skipped and the update goes ahead.
  if (notify.cbMustUpdate == 0 && notify.cbAdviceUpdate == 1) {
    CInformation information(AfxGetMainWnd());
    const int answer = information.ShowMessageBox(
        TEXT("游戏版本已升级，您现在的版本还能继续使用。\n建议您更新到最新版本以便获得最佳游戏体验！是否开始更新？"),
        MB_INFORMATION_YESNO, 0);
    // Declining leaves the link and the connecting window as they are, so a logon under way can go
    // on.
    if (answer != IDYES) return true;
  }
  GetMissionManager()->ConcludeMissionItem(this, false);
  HideStatusWindow();
  CInformation information(AfxGetMainWnd());
  // OK starts the updater, and the second box appears only if that start fails. Closing the first
  // box in another way opens the site instead.
  if (information.ShowMessageBox(TEXT("游戏版本已升级，现在开始自动更新！"), MB_ICONINFORMATION, 0) == IDOK) {
    CInformation failure(AfxGetMainWnd());
    if (!StartPatchwell() &&
        failure.ShowMessageBox(TEXT("启动自动更新程序错误，请重新下载客户端！"), MB_ICONINFORMATION, 0) == IDOK)
      ShellExecuteW(nullptr, TEXT("open"), SiteRoot(), nullptr, nullptr, SW_SHOWNORMAL);
  } else {
    ShellExecuteW(nullptr, TEXT("open"), SiteRoot(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  // Every path that gets this far ends the message loop, whether or not the updater started.
  PostQuitMessage(0);
  return true;
}

void CMissionLogon::UpdateUserInfo() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  if (info == nullptr) return;
  const tagGlobalUserData* user = info->GetGlobalUserData();
  if (CParameterGlobal* parameters = CParameterGlobal::GetInstance()) parameters->m_bRememberPassword = m_bRemPassword;

  CRegeditKey userInfo;
  if (!userInfo.OpenRegKey(TEXT("UserInfo"), true)) return;
  // The last user's id stands in the common key; the other values go into a subkey per user, such
  // as UserInfo\1001 for id 1001.
  userInfo.WriteValue(TEXT("LastUserID"), user->dwUserID);
  CString path;
  path.Format(TEXT("UserInfo\\%ld"), user->dwUserID);
  CRegeditKey userKey;
  if (!userKey.OpenRegKey(path, true)) return;
  userKey.WriteValue(TEXT("FaceID"), DWORD(user->wFaceID));
  userKey.WriteValue(TEXT("AcitveTimeToken"), DWORD(std::time(nullptr)));
  // The buffer starts empty, so a logon that does not remember the password overwrites an earlier
  // stored one with empty text.
  TCHAR scrambled[512] = {};
  // The password is read from the form the user logged on with, and is null when that form does
  // not exist.
  const WCHAR* typed = m_bRegister != 0 ? (m_pDlgRegister ? m_pDlgRegister->m_szPassword : nullptr)
                                        : (m_pDlgLogon ? m_pDlgLogon->m_szPassword : nullptr);
  if (m_bRemPassword != 0 && typed != nullptr) CEncrypt::XorEncrypt(typed, scrambled, 512);
  userKey.WriteValue(TEXT("UserPassword"), scrambled);
  userKey.WriteValue(TEXT("UserAccount"), FixedText(user->szAccounts, LEN_ACCOUNTS));
  // The token is made from the digest in the user data, not from the typed text, and passes
  // through CDataProtection before it is written.
  const std::u16string token = CDataProtection::ProtectText(FixedText(user->szPassword, LEN_MD5).GetString());
  userKey.WriteValue(TEXT("UserPassToken"), token.c_str());
}

void CMissionLogon::OnStatusCancel() {
  HideStatusWindow();
  // The mission has to end before the form is asked for, since the show methods return at once
  // while it is active.
  GetMissionManager()->ConcludeMissionItem(this, true);
  ShowCurrentForm();
}
