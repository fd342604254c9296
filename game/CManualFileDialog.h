#pragma once
// The file dialogs of the save-record and open-record commands. The
// platform has no file dialog window yet; until it has, DoModal answers
// through a responder that the program or a test sets.

#include <functional>

#include "platform/mfc/CString.h"

class CManualFileDialog {
public:
  // Sets m_strPath and returns IDOK, or returns IDCANCEL.
  using Responder = std::function<INT_PTR(CManualFileDialog& dialog)>;

  CManualFileDialog(bool open, LPCTSTR defaultExtension, LPCTSTR filter, const CString& initialFolder);

  // IDCANCEL without a responder.
  INT_PTR DoModal();
  // An empty responder removes it.
  static void SetResponder(Responder responder);

  const CString& GetPathName() const { return m_strPath; }
  // The chosen file's extension without the dot, empty for none.
  CString GetFileExt() const;

  bool m_bOpen;
  CString m_strDefaultExtension;
  CString m_strFilter;
  CString m_strInitialFolder;
  CString m_strPath;
};
