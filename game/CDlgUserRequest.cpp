/*
 * Puts an opponent's request to the player and posts the answer to a target window. InitRequest
 * stores the target, message, time and prompt. SetUndoTo then replaces that prompt, so it has to
 * come second, and ShowRequest builds the window from what is stored. The approve button,
 * cancelling and the countdown running out all end in Answer.
 */
#include "game/CDlgUserRequest.h"

#include "game/CChessBoard.h"
#include "game/DialogLayout.h"
#include "platform/win32/WinResource.h"

namespace {

// Pixel places of the controls.
constexpr tagControlPlace kPlaces[] = {
    {2, 180, 92, 69, 20}, {200, 81, 92, 69, 20}, {1059, 26, 41, 32, 32}, {203, 71, 51, 248, 12}};

constexpr UINT_PTR IDI_COUNTDOWN = 10;
constexpr UINT IDC_PROMPT = 203;

}  // namespace

CDlgUserRequest::CDlgUserRequest() : CSkinDialog(IDD_USER_REQUEST) {}

void CDlgUserRequest::InitRequest(CWnd* target, UINT message, UINT seconds, LPCTSTR prompt) {
  m_pTarget = target;
  m_uMessage = message;
  m_uSeconds = seconds;
  m_strPrompt = prompt ? prompt : u"";
}

void CDlgUserRequest::SetUndoTo(BYTE move) {
  m_cbUndoTo = move;
  if (move >= 6) {
    m_strPrompt.Format(u"对手请求 [ 悔棋到第%d手 ] 你是否同意？", static_cast<int>(move));
  } else {
    m_strPrompt = u"对手请求 [ 悔棋 ] 你是否同意？";
  }
  // Without a window the new prompt just waits in m_strPrompt until OnInitDialog puts it into the
  // control.
  if (!GetSafeHwnd()) return;
  SetDlgItemText(IDC_PROMPT, m_strPrompt);
  Invalidate(FALSE);
}

void CDlgUserRequest::ShowRequest(CWnd* parent) {
  if (GetSafeHwnd()) return;
  UseStonewickResources();
  Create(IDD_USER_REQUEST, parent);
  ShowWindow(SW_SHOW);
}

void CDlgUserRequest::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_APPROVE, m_btApprove);
  DDX_Control(dx, IDCANCEL, m_btRefuse);
}

BOOL CDlgUserRequest::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 335, 123, SWP_NOMOVE | SWP_NOZORDER);
  const HINSTANCE module = UseStonewickResources();
  SetWindowText(u"用户请求");
  SendDlgItemMessage(IDC_REQUEST_ICON, STM_SETICON,
                     reinterpret_cast<WPARAM>(LoadIcon(module, MAKEINTRESOURCE(IDI_REQUEST))), 0);
  PlaceControls(*this, kPlaces);
  SetDlgItemText(IDC_PROMPT, m_strPrompt);
  // Reloaded for each new window, so a reused object starts a full countdown again.
  m_lSecondsLeft = static_cast<LONG>(m_uSeconds);
  SetTimer(IDI_COUNTDOWN, 1000, nullptr);
  return TRUE;
}

void CDlgUserRequest::OnTimer(UINT_PTR id) {
  if (id != IDI_COUNTDOWN) {
    CSkinDialog::OnTimer(id);
    return;
  }
  // The title shows the count before it is lowered: with 20 seconds the first tick shows 20, the
  // twentieth shows 1, and the twenty-first closes the window.
  if (m_lSecondsLeft <= 0) {
    KillTimer(IDI_COUNTDOWN);
    // A dialog turns WM_CLOSE into a cancel, so running out of time reaches OnCancel and counts as
    // a refusal.
    PostMessage(WM_CLOSE);
  } else {
    CString title;
    title.Format(u"用户请求 -- %ld 秒", static_cast<long>(m_lSecondsLeft));
    SetWindowText(title.Left(64));
  }
  --m_lSecondsLeft;
}

BOOL CDlgUserRequest::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_APPROVE && HIWORD(wParam) == BN_CLICKED) {
    OnBnClickedApprove();
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgUserRequest::Answer(WPARAM agree) {
  // With no live target the answer is dropped, but the window still closes.
  if (m_pTarget && m_pTarget->GetSafeHwnd()) {
    m_pTarget->PostMessage(m_uMessage, agree, reinterpret_cast<LPARAM>(&m_cbUndoTo));
  }
  DestroyWindow();
}

void CDlgUserRequest::OnBnClickedApprove() { Answer(1); }

void CDlgUserRequest::OnCancel() { Answer(0); }
