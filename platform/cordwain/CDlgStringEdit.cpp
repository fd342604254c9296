/*
 * Asks for one line of text, masked when a password is wanted. InitInfo sets the prompt, limit and
 * mode before DoModal, and OnOK copies the edit's text to where GetString reads it.
 */
#include "platform/cordwain/CDlgStringEdit.h"

#include "platform/cordwain/CordwainDialogRun.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/cordwain/InputDialogLayout.h"

CDlgStringEdit::CDlgStringEdit() : CSkinDialog(CordwainResource::IDD_STRING_EDIT) {}

CDlgStringEdit::~CDlgStringEdit() = default;

void CDlgStringEdit::InitInfo(LPCTSTR prompt, UINT maximumLength, bool password) {
  m_strPrompt = prompt ? prompt : u"";
  m_uMaximumLength = maximumLength;
  m_bPassword = password;
}

INT_PTR CDlgStringEdit::DoModal() {
  // Clears the answer of an earlier run, so that after a cancel GetString doesn't return old text.
  m_strString.Empty();
  return CordwainDialogRun::DoModal(*this);
}

BOOL CDlgStringEdit::OnInitDialog() {
  CordwainDialogRun::RestoreResourceModule();
  CSkinDialog::OnInitDialog();
  SetWindowText(m_bPassword ? u"请输入密码" : u"请输入");
  InputDialogLayout::Build(*this, m_edit, IDC_STRING, m_bPassword ? ES_PASSWORD : 0, m_ok, m_cancel, true);
  // A maximum of 0 sets no limit, here and in OnOK.
  if (m_uMaximumLength) m_edit.LimitText(static_cast<int>(m_uMaximumLength));
  return FALSE;
}

void CDlgStringEdit::OnOK() {
  m_edit.GetWindowText(m_strString);
  // The edit's limit applies to what the user enters, not to text set by code, so the length is
  // checked again here.
  if (m_uMaximumLength && static_cast<UINT>(m_strString.GetLength()) > m_uMaximumLength)
    m_strString = m_strString.Left(static_cast<int>(m_uMaximumLength));
  EndDialog(0);
}

void CDlgStringEdit::OnDrawClientArea(CDC* pDC, int, int) { InputDialogLayout::DrawTexts(pDC, m_strPrompt, CString()); }
