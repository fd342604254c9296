#include "game/CManualFileDialog.h"

#include <utility>

#include "platform/win32/WinDialog.h"

namespace {

CManualFileDialog::Responder& TheResponder() {
  static CManualFileDialog::Responder responder;
  return responder;
}

}  // namespace

CManualFileDialog::CManualFileDialog(bool open, LPCTSTR defaultExtension, LPCTSTR filter,
                                     const CString& initialFolder)
    : m_bOpen(open), m_strDefaultExtension(defaultExtension), m_strFilter(filter), m_strInitialFolder(initialFolder) {}

INT_PTR CManualFileDialog::DoModal() {
  // A copy: the responder may replace itself while it runs.
  const Responder responder = TheResponder();
  return responder ? responder(*this) : IDCANCEL;
}

void CManualFileDialog::SetResponder(Responder responder) { TheResponder() = std::move(responder); }

CString CManualFileDialog::GetFileExt() const {
  const int slash = m_strPath.ReverseFind(u'/');
  const int dot = m_strPath.ReverseFind(u'.');
  return dot > slash ? m_strPath.Mid(dot + 1) : CString();
}
