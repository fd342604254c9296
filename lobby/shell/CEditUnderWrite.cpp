/*
 * Edits the user's own signature in place and has it changed on the server. Losing the focus leads
 * to ApplyUnderWrite, which compares the typed text and, if it differs, has StartModify keep it in
 * m_szUnderWrite and start the mission. OnMissionConnected sends that text, and OnMissionData
 * copies it to the global user data once the server agrees. m_cbModifyPending covers the time up
 * to sending and the active mission the time after it; together they decide whether closing hides
 * or destroys the window.
 */
#include "lobby/shell/CEditUnderWrite.h"

#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "platform/cordwain/CInformation.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/WinDialog.h"
#include "protocol/UserServiceRecords.h"

// OnMissionData copies the whole of m_szUnderWrite into the user data, whose text is read with
// LEN_UNDER_WRITE, so the two lengths must stay equal.
static_assert(CEditUnderWrite::MAX_CHARS + 1 == LEN_UNDER_WRITE);

namespace {

constexpr UINT CONNECT_FAILURE_SECONDS = 30;
constexpr UINT REPLY_BOX_SECONDS = 60;
// Bytes that precede the text in a reply. They also serve as the least size a reply must have.
constexpr WORD SUCCESS_TEXT_OFFSET = 12;
constexpr WORD FAILURE_TEXT_OFFSET = 4;

CString OwnUnderWrite() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? FixedText(info->GetGlobalUserData()->szUnderWrite, LEN_UNDER_WRITE) : CString();
}

}  // namespace

CEditUnderWrite::CEditUnderWrite() { m_MissionManager.InsertMissionItem(this); }

CEditUnderWrite::~CEditUnderWrite() {
  m_MissionManager.RemoveMissionItem(this);
  // Destroyed here, while this class's OnDestroy override and the mission manager still exist; in
  // a base destructor the override would no longer be reached.
  if (m_hWnd != nullptr) DestroyWindow();
}

void CEditUnderWrite::RedrawOwner() {
  if (m_pWndUserInfoCtrl != nullptr && m_pWndUserInfoCtrl->m_hWnd != nullptr)
    m_pWndUserInfoCtrl->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CEditUnderWrite::ShowBox(LPCTSTR text, UINT type, UINT seconds) {
  ServiceMission::ShowBox(m_pWndUserInfoCtrl, text, type, seconds);
}

void CEditUnderWrite::CloseUnderWrite() {
  if (m_hWnd == nullptr) return;
  // OnDestroy concludes an active mission, so destroying the window now would break off the
  // request. Hiding lets it finish.
  if (IsRequestRunning()) ShowWindow(SW_HIDE);
  else DestroyWindow();
}

void CEditUnderWrite::StartModify(const CString& text) {
  // Set before the old mission is concluded, so IsRequestRunning stays true throughout the change
  // from one request to the next.
  m_cbModifyPending = 1;
  // Clears the tail of a longer earlier text, because the full array is copied to the user data
  // later.
  std::memset(m_szUnderWrite, 0, sizeof m_szUnderWrite);
  CopyFixedText(m_szUnderWrite, LEN_UNDER_WRITE, text);
  if (IsMissionActive()) m_MissionManager.ConcludeMissionItem(this, false);
  // The first request goes to the logon server of this run.
  ServiceMission::Resume(m_MissionManager, this);
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

void CEditUnderWrite::ApplyUnderWrite() {
  // Hiding or destroying the focused editor can bring OnKillFocus here again; a hidden or missing
  // window has nothing left to apply.
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  CString typed;
  GetWindowText(typed);
  // Longer input is cut without a message: of 40 typed characters the first 31 are kept.
  const CString text = typed.Left(MAX_CHARS);
  if (!IsRequestRunning()) {
    // With no request running, the stored signature is the one to compare with.
    if (text == OwnUnderWrite()) DestroyWindow();
    else StartModify(text);
  } else {
    // The user data still hold the old signature here, so the text under way is compared instead.
    // If "A" is stored and "B" is being sent, typing "B" only hides the editor, while typing "A"
    // starts a new request.
    if (text != GetNewUnderWrite()) StartModify(text);
    else ShowWindow(SW_HIDE);
  }
  RedrawOwner();
}

void CEditUnderWrite::OnKillFocus(CWnd* newWnd) {
  CSkinEditEx::OnKillFocus(newWnd);
  ApplyUnderWrite();
}

BOOL CEditUnderWrite::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    CloseUnderWrite();
    RedrawOwner();
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // Saving is left to OnKillFocus, which follows when the focus moves to the owner. Calling
    // ApplyUnderWrite here as well would run it twice.
    if (m_pWndUserInfoCtrl != nullptr) m_pWndUserInfoCtrl->SetFocus();
    return TRUE;
  }
  return CSkinEditEx::PreTranslateMessage(pMsg);
}

void CEditUnderWrite::OnDestroy() {
  CSkinEditEx::OnDestroy();
  if (IsMissionActive()) {
    m_MissionManager.ConcludeMissionItem(this, false);
    RedrawOwner();
  }
}

bool CEditUnderWrite::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    ShowBox(TEXT("服务器连接失败，个性签名更新失败！"), MB_ICONERROR, CONNECT_FAILURE_SECONDS);
    return true;
  }
  // From here on the active mission alone marks the request as running.
  m_cbModifyPending = 0;
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const DWORD userId = info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
  BYTE request[sizeof(DWORD) + sizeof m_szUnderWrite] = {};
  std::memcpy(request, &userId, sizeof userId);
  const int chars = GetNewUnderWrite().GetLength();
  std::memcpy(request + sizeof userId, m_szUnderWrite, std::size_t(chars) * sizeof(WCHAR));
  // Only the used characters and one NUL are sent; the zeroed buffer supplies the NUL. "abc" gives
  // 4 + 4 * 2 = 12 bytes, and a full 31 characters give 68.
  const WORD size = WORD(sizeof userId + (chars + 1) * sizeof(WCHAR));
  m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_UNDER_WRITE, request, size);
  return true;
}

bool CEditUnderWrite::OnMissionClosed(BYTE cbShutReason) {
  // The mission was concluded from this side, so this is no failure and needs no message.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE) return true;
  // Another activation is tried first; the user hears of the failure only when that one is
  // refused.
  if (m_MissionManager.AvtiveMissionItem(this, true)) return true;
  CloseUnderWrite();
  RedrawOwner();
  ShowBox(TEXT("由于当前服务器处理繁忙，个性签名修改失败，请稍后再重试！"), MB_ICONERROR, 0);
  return true;
}

bool CEditUnderWrite::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  const WORD main = LOWORD(dwCommand), sub = HIWORD(dwCommand);
  if (main != MDM_GP_USER_SERVICE || (sub != SUB_GP_OPERATE_SUCCESS && sub != SUB_GP_OPERATE_FAILURE)) return true;
  const BYTE* data = static_cast<const BYTE*>(pData);
  if (sub == SUB_GP_OPERATE_SUCCESS) {
    // A short reply is refused before anything has changed, so the signature and the window stay
    // as they are.
    if (wDataSize < SUCCESS_TEXT_OFFSET) return false;
    // Concluded before CloseUnderWrite, which hides the window instead of destroying it while a
    // mission is active.
    m_MissionManager.ConcludeMissionItem(this, false);
    if (CGlobalUserInfo* info = CGlobalUserInfo::GetInstance()) {
      tagGlobalUserData* user = info->GetGlobalUserData();
      std::memset(user->szUnderWrite, 0, sizeof user->szUnderWrite);
      std::memcpy(user->szUnderWrite, m_szUnderWrite, sizeof m_szUnderWrite);
    }
    CloseUnderWrite();
    // Sent after the user data are updated, so that listeners read the new signature.
    if (CPlatformEvent* events = CPlatformEvent::GetInstance()) events->SendPlatformEvent(PLATFORM_EVENT_USER_INFO);
    const CString message = ServiceMission::ReplyText(data, wDataSize, SUCCESS_TEXT_OFFSET);
    if (!message.IsEmpty()) ShowBox(message, MB_ICONINFORMATION, REPLY_BOX_SECONDS);
    return true;
  }
  if (wDataSize < FAILURE_TEXT_OFFSET) return false;
  m_MissionManager.ConcludeMissionItem(this, false);
  CloseUnderWrite();
  RedrawOwner();
  const CString message = ServiceMission::ReplyText(data, wDataSize, FAILURE_TEXT_OFFSET);
  if (!message.IsEmpty()) ShowBox(message, MB_ICONERROR, REPLY_BOX_SECONDS);
  return true;
}
