#pragma once
// The file dialogs of the save-record and open-record commands: the
// platform's open or save dialog with the commands' filter, default
// extension and start path.

#include "platform/mfc/CString.h"

class CManualFileDialog {
public:
  // initialPath: the path chosen last time (empty: the current directory).
  CManualFileDialog(bool open, LPCTSTR defaultExtension, LPCTSTR filter, const CString& initialPath);

  // IDOK with the chosen path in m_strPath, or IDCANCEL.
  INT_PTR DoModal();

  const CString& GetPathName() const { return m_strPath; }
  // The chosen file's extension without the dot, empty for none.
  CString GetFileExt() const;

  bool m_bOpen;
  CString m_strDefaultExtension;
  // "description|pattern|...||"
  CString m_strFilter;
  CString m_strInitialPath;
  CString m_strPath;

private:
  // The path the dialog opens at: a name set in m_strPath before DoModal
  // stands in the folder of the initial path.
  CString GetStartPath() const;
};
