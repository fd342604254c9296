/*
 * Runs the system's open or save dialog, chosen by m_bOpen, and keeps the result in m_strPath.
 * DoModal asks GetStartPath where to begin and overwrites m_strPath only after a choice, so
 * GetFileExt describes the choice once IDOK is returned.
 */
#include "game/CManualFileDialog.h"

#include <vector>

#include "platform/win32/WinCommDlg.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr DWORD kMaxPath = 4096;

}  // namespace

CManualFileDialog::CManualFileDialog(bool open, LPCTSTR defaultExtension, LPCTSTR filter, const CString& initialPath)
    : m_bOpen(open), m_strDefaultExtension(defaultExtension), m_strFilter(filter), m_strInitialPath(initialPath) {}

CString CManualFileDialog::GetStartPath() const {
  if (m_strPath.IsEmpty()) return m_strInitialPath;
  const int slash = m_strInitialPath.ReverseFind(u'/');
  if (m_strPath.Find(u'/') >= 0 || slash < 0) return m_strPath;
  // With "records/old.x" as initial path and "new" in m_strPath, slash is 7 and the result is
  // "records/new".
  return m_strInitialPath.Left(slash + 1) + m_strPath;
}

INT_PTR CManualFileDialog::DoModal() {
  // The filter's '|' separators become the NULs the dialog reads.
  std::u16string filter = m_strFilter.GetString();
  for (char16_t& unit : filter) {
    if (unit == u'|') unit = 0;
  }
  // With the string's own terminator this makes the double NUL that ends the list, even without a
  // trailing "||".
  filter.push_back(0);
  std::vector<char16_t> file(kMaxPath, 0);
  const CString start = GetStartPath();
  // At most 4095 units are copied, so the zero-filled buffer keeps its terminator.
  std::copy(start.GetString(), start.GetString() + std::min<int>(start.GetLength(), int(kMaxPath) - 1), file.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kMaxPath;
  ofn.lpstrDefExt = m_strDefaultExtension.GetString();
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
              (m_bOpen ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
  const BOOL chosen = m_bOpen ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
  // A cancelled or failed dialog leaves m_strPath as it was.
  if (!chosen) return IDCANCEL;
  m_strPath = CString(file.data());
  return IDOK;
}

CString CManualFileDialog::GetFileExt() const {
  const int slash = m_strPath.ReverseFind(u'/');
  const int dot = m_strPath.ReverseFind(u'.');
  // In "a.b/file" the dot belongs to the folder, so the result is empty.
  return dot > slash ? m_strPath.Mid(dot + 1) : CString();
}
