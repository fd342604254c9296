#pragma once
// Asks for a whole number within a range. The modal run gives the number
// confirmed, or -1 when cancelled. A number outside the range (or no
// number) is not accepted: the dialog says so and stays open. With the
// flag of InitInfo set, an answer is required: there is no Cancel.

#include <memory>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CEdit.h"

class CDlgNumberEdit : public CSkinDialog {
public:
  static constexpr int IDC_NUMBER = 1001;

  // A parent makes its top-level window the owner, which comes back to the
  // front when the dialog ends; without one the main window owns it.
  explicit CDlgNumberEdit(CWnd* parent = nullptr);
  ~CDlgNumberEdit() override;

  void InitInfo(LPCTSTR prompt, UINT minimum, UINT maximum, UINT initial, bool mustAnswer);
  INT_PTR DoModal() override;

  BOOL OnInitDialog() override;

protected:
  void OnOK() override;
  void OnCancel() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  CString m_strPrompt;
  CString m_strError;
  UINT m_uMinimum = 0;
  UINT m_uMaximum = 0;
  UINT m_uNumber = 0;
  bool m_bMustAnswer = false;
  CEdit m_edit;
  std::unique_ptr<CSkinButton> m_ok;
  std::unique_ptr<CSkinButton> m_cancel;
};
