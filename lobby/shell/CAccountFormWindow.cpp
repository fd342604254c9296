/*
 * Handles the password strength bar and the picture code for the account windows built on it.
 * Typing in the password field recomputes the level, and a changed level triggers a repaint in
 * which the derived window can draw the bar. InitPasswordForm works on the bound controls, so it
 * must run after DoDataExchange has attached them.
 */
#include "lobby/shell/CAccountFormWindow.h"

#include "lobby/shell/PasswordLevelBar.h"
#include "platform/cordwain/CUserItemElement.h"
#include "protocol/LogonRecords.h"

CAccountFormWindow::CAccountFormWindow(UINT templateId, POINT levelAt)
    : CAccountWindow(templateId), m_LevelAt(levelAt) {}

void CAccountFormWindow::DoDataExchange(CDataExchange* pDX) {
  CAccountWindow::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VALIDATE_EDIT, m_edValidateCode);
  DDX_Control(pDX, IDC_VALIDATE_CODE, m_ValidateCode);
  DDX_Control(pDX, IDC_CHANGE_VALIDATE, m_ChangeValidate);
}

void CAccountFormWindow::InitPasswordForm(HINSTANCE module) {
  m_ImageLevel.LoadImageW(module, TEXT("PASSWORD_LEVEL"));
  m_ValidateCode.RandValidateCode();
  m_edValidateCode.LimitText(CWndValidateCode::CODE_LENGTH);
  m_ChangeValidate.SetUnderLine(false);
  m_ChangeValidate.SetBackGroundColor(BACK_COLOR);
}

bool CAccountFormWindow::CheckTypedCode() {
  // One more than the code length, for the terminating null.
  WCHAR code[CWndValidateCode::CODE_LENGTH + 1] = {};
  GetDlgItemText(IDC_VALIDATE_EDIT, code, CWndValidateCode::CODE_LENGTH + 1);
  return m_ValidateCode.CheckValidateCode(code);
}

bool CAccountFormWindow::OnPasswordFormCommand(int id, UINT code) {
  switch (id) {
    case IDC_PASSWORD:
      // Other notifications of the field are also reported as handled, but do nothing.
      if (code == EN_CHANGE) OnChangePassword();
      return true;
    case IDC_CHANGE_VALIDATE:
      if (code == BN_CLICKED || code == STN_CLICKED) m_ValidateCode.RandValidateCode();
      return true;
    default:
      return false;
  }
}

void CAccountFormWindow::OnChangePassword() {
  WCHAR password[LEN_MD5] = {};
  GetDlgItemText(IDC_PASSWORD, password, LEN_MD5);
  const BYTE level = CUserItemElement::GetInstance()->GetPasswordLevel(password);
  // Most keystrokes need no repaint unless the level moves.
  if (level == m_cbPasswordLevel) return;
  m_cbPasswordLevel = level;
  Invalidate(FALSE);
}

// The leading :: selects the free function; without it the name would find this member.
void CAccountFormWindow::DrawPasswordLevel(CDC* dc) { ::DrawPasswordLevel(dc, m_ImageLevel, m_LevelAt, m_cbPasswordLevel); }
