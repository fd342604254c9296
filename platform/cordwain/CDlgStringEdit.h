#pragma once
// Asks for a line of text of at most a given length. The modal run gives 0
// when confirmed (the text is then in GetString) and IDCANCEL when not.
// With the flag of InitInfo set the edit is a password edit: what is typed
// shows as dots, and the text is never written anywhere by the dialog.

#include <memory>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CEdit.h"

class CDlgStringEdit : public CSkinDialog {
public:
  static constexpr int IDC_STRING = 1001;

  CDlgStringEdit();
  ~CDlgStringEdit() override;

  void InitInfo(LPCTSTR prompt, UINT maximumLength, bool password);
  INT_PTR DoModal() override;

  const CString& GetString() const { return m_strString; }

  BOOL OnInitDialog() override;

protected:
  void OnOK() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  CString m_strPrompt;
  CString m_strString;
  UINT m_uMaximumLength = 0;
  bool m_bPassword = false;
  CEdit m_edit;
  std::unique_ptr<CSkinButton> m_ok;
  std::unique_ptr<CSkinButton> m_cancel;
};
