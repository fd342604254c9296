/*
 * Keeps prompt and password in fixed buffers that outlive the window, so both can be set before
 * the dialog runs and the password read after it. OnInitDialog moves the buffers into the controls
 * and OnOK reads the edit back; cancelling leaves the stored values unchanged.
 */
#include "lobby/room/CDlgTablePassword.h"

#include "platform/mfc/AfxResource.h"

namespace {

template <std::size_t N>
void CopyText(WCHAR (&target)[N], LPCWSTR source) {
  // Cuts the text to N - 1 characters and always ends it: a 256 buffer keeps 255. A null source
  // gives an empty text.
  std::size_t i = 0;
  for (; source != nullptr && i + 1 < N && source[i] != 0; ++i)
    target[i] = source[i];
  target[i] = 0;
}

} // namespace

CDlgTablePassword::CDlgTablePassword(CWnd* parent) : CSkinDialog(IDD_TABLE_PASSWORD, parent) {}

CDlgTablePassword::~CDlgTablePassword() = default;

void CDlgTablePassword::SetPrompt(LPCWSTR prompt) {
  CopyText(m_szPrompt, prompt);
  if (m_stPrompt.m_hWnd != nullptr)
    m_stPrompt.SetWindowText(m_szPrompt);
}

// Reaches the edit through OnInitDialog, so a call on an open dialog does not change what is
// shown.
void CDlgTablePassword::SetPassword(LPCWSTR password) { CopyText(m_szPassword, password); }

BOOL CDlgTablePassword::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  m_btOK.SubclassDlgItem(IDOK, this);
  m_btCancel.SubclassDlgItem(IDCANCEL, this);
  m_stPrompt.SubclassDlgItem(IDC_TABLE_PASSWORD_PROMPT, this);
  m_edPassword.SubclassDlgItem(IDC_TABLE_PASSWORD_EDIT, this);
  m_edPassword.LimitText(TABLE_PASSWORD_LENGTH - 1);
  m_ImagePassword.LoadImageW(AfxGetResourceHandle(), u"TABLE_PASSWORD");
  SetWindowText(u"桌子密码");
  m_stPrompt.SetWindowText(m_szPrompt);
  m_edPassword.SetWindowText(m_szPassword);
  return TRUE;
}

void CDlgTablePassword::OnOK() {
  WCHAR typed[TABLE_PASSWORD_LENGTH] = {};
  GetDlgItemText(IDC_TABLE_PASSWORD_EDIT, typed, TABLE_PASSWORD_LENGTH);
  CopyText(m_szPassword, typed);
  // An empty edit is accepted too and closes the dialog with 0 here, so callers ask
  // IsPasswordTyped.
  m_cbTyped = m_szPassword[0] != 0 ? 1 : 0;
  CSkinDialog::OnOK();
}

void CDlgTablePassword::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  m_ImagePassword.DrawImage(pDC, 25, 70);
}
