#pragma once
// The record-title dialog's data: the title and information text of a
// ".cm" record. The dialog's window (template 1140) arrives with its own
// issue; until then DoModal answers through a responder that the program or
// a test sets.

#include <functional>

#include "platform/mfc/CString.h"

class CDlgManualSave {
public:
  // Fills the texts as the dialog's save button would and returns the
  // dialog's result: 0 saved, -1 closed.
  using Responder = std::function<INT_PTR(CDlgManualSave& dialog)>;

  // -1 without a responder.
  INT_PTR DoModal();
  // An empty responder removes it.
  static void SetResponder(Responder responder);

  // Empty unless the save button was used.
  const CString& GetManualTitle() const { return m_strTitle; }
  const CString& GetManualInfo() const { return m_strInfo; }

  CString m_strTitle;
  CString m_strInfo;
};
