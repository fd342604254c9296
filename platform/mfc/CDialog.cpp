#include "platform/mfc/CDialog.h"

#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/WindowHooks.h"

BOOL CDialog::CreateFromTemplate(UINT templateId, CWnd* parent) {
  m_strError.Empty();
  if (m_hWnd) {
    m_strError = u"the dialog is already open";
    return FALSE;
  }
  m_nIDTemplate = templateId;
  AttachNextCreated();
  HWND hwnd = ::CreateDialogFromResource(AfxGetResourceHandle(), templateId, parent ? parent->m_hWnd : nullptr, 0);
  SetCreateHook(nullptr, nullptr);
  if (!hwnd) {
    m_strError = ::DialogLastError();
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_modal = false;
  m_pParentWnd = parent;
  // Without a parent a modeless dialog belongs to the main window, so that
  // it stays above it.
  CWnd* owner = parent ? parent : AfxGetMainWnd();
  if (owner == this || (owner && !::IsWindow(owner->m_hWnd))) owner = nullptr;
  return CreateFromTemplate(templateId, owner);
}

namespace {

// The owner of a modal dialog without a parent: the main window, or the
// shown window it owns that is active now, so that the dialog stays above
// the window the user works in.
CWnd* ModalOwnerOf(CWnd* main) {
  if (!main || !::IsWindow(main->m_hWnd)) return nullptr;
  const HWND active = ::GetActiveWindow();
  if (!active || !::IsWindowVisible(active)) return main;
  for (HWND window = active; window; window = ::GetWindow(window, GW_OWNER)) {
    if (window != main->m_hWnd) continue;
    CWnd* owner = CWnd::FromHandle(active);
    return owner ? owner : main;
  }
  return main;
}

}  // namespace

INT_PTR CDialog::DoModal() {
  CWnd* main = AfxGetMainWnd();
  CWnd* parent = m_pParentWnd ? m_pParentWnd : ModalOwnerOf(main);
  m_modal = true;
  if (!CreateFromTemplate(m_nIDTemplate, parent)) {
    m_modal = false;
    return -1;
  }
  // The dialog disables its owner; an owner other than the main window
  // leaves the main window to be disabled here.
  const bool disabledMain = !m_pParentWnd && parent && parent != main && main->IsWindowEnabled();
  if (disabledMain) main->EnableWindow(FALSE);
  const INT_PTR result = ::RunModalDialog(m_hWnd);
  if (disabledMain && ::IsWindow(main->m_hWnd)) main->EnableWindow(TRUE);
  m_modal = false;
  if (m_hWnd) DestroyWindow();
  return result;
}

void CDialog::EndDialog(int result) {
  if (!m_hWnd) return;
  ::EndDialog(m_hWnd, result);
  if (!m_modal) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CDataExchange::Failure&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) {
      OnOK();
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return ::IsDialogMessage(m_hWnd, msg); }

void CDialog::GetDlgItemText(int id, CString& text) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  const int length = ::GetWindowTextLength(item);
  TCHAR* buffer = text.GetBufferSetLength(length);
  ::GetWindowText(item, buffer, length + 1);
  text.ReleaseBuffer();
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}
