/*
 * Asks for a whole number and accepts it only within a range. InitInfo must come before DoModal,
 * as OnInitDialog fills the edit and picks the buttons from what it stored. OnOK checks the text
 * and either ends the dialog with the number or sets an error that OnDrawClientArea paints.
 */
#include "platform/cordwain/CDlgNumberEdit.h"

#include <algorithm>

#include "platform/cordwain/CordwainDialogRun.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/cordwain/InputDialogLayout.h"

CDlgNumberEdit::CDlgNumberEdit(CWnd* parent) : CSkinDialog(CordwainResource::IDD_NUMBER_EDIT, parent) {}

CDlgNumberEdit::~CDlgNumberEdit() = default;

void CDlgNumberEdit::InitInfo(LPCTSTR prompt, UINT minimum, UINT maximum, UINT initial, bool mustAnswer) {
  m_strPrompt = prompt ? prompt : u"";
  // Swapped limits are put in order and the initial number is pulled inside: 10, 1 and 50 become
  // the range 1 to 10 with 10 shown.
  m_uMinimum = std::min(minimum, maximum);
  m_uMaximum = std::max(minimum, maximum);
  m_uNumber = std::clamp(initial, m_uMinimum, m_uMaximum);
  m_bMustAnswer = mustAnswer;
}

INT_PTR CDlgNumberEdit::DoModal() { return CordwainDialogRun::DoModal(*this); }

BOOL CDlgNumberEdit::OnInitDialog() {
  CordwainDialogRun::RestoreResourceModule();
  CSkinDialog::OnInitDialog();
  SetWindowText(u"请输入数字");
  m_strError.Empty();
  InputDialogLayout::Build(*this, m_edit, IDC_NUMBER, ES_NUMBER, m_ok, m_cancel, !m_bMustAnswer);
  // Ten digits are enough for the largest UINT, 4294967295.
  m_edit.LimitText(10);
  CString text;
  text.Format(u"%u", m_uNumber);
  m_edit.SetWindowText(text);
  m_edit.SetSel(0, -1);
  return FALSE;
}

void CDlgNumberEdit::OnOK() {
  CString text;
  m_edit.GetWindowText(text);
  text.Trim();
  unsigned long long value = 0;
  // At most ten digits keep the sum below 10^10, so it can't overflow 64 bits before the range
  // check.
  bool valid = !text.IsEmpty() && text.GetLength() <= 10;
  for (int i = 0; valid && i < text.GetLength(); ++i) {
    valid = text[i] >= u'0' && text[i] <= u'9';
    value = value * 10 + static_cast<unsigned>(text[i] - u'0');
  }
  if (!valid || value < m_uMinimum || value > m_uMaximum) {
    m_strError.Format(u"请输入 %u 到 %u 之间的数字", m_uMinimum, m_uMaximum);
    Invalidate(FALSE);
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    return;
  }
  m_uNumber = static_cast<UINT>(value);
  EndDialog(static_cast<int>(m_uNumber));
}

void CDlgNumberEdit::OnCancel() {
  // When an answer is required, Escape does nothing either.
  if (!m_bMustAnswer) EndDialog(-1);
}

void CDlgNumberEdit::OnDrawClientArea(CDC* pDC, int, int) { InputDialogLayout::DrawTexts(pDC, m_strPrompt, m_strError); }
