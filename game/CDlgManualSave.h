#pragma once
// The title and information text of a ".cm" record. DoModal returns 0
// after "保存" (the texts read) or the default OK command (nothing read),
// -1 after the close button.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinEdit.h"

constexpr UINT IDD_MANUAL_SAVE = 1140;

class CDlgManualSave : public CSkinDialog {
public:
  enum : UINT { IDC_INFO = 552, IDC_TITLE = 1067, IDC_CLOSE = 1141, IDC_SAVE = 1142 };

  CDlgManualSave();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Empty unless the save button was used.
  const CString& GetManualTitle() const { return m_strTitle; }
  const CString& GetManualInfo() const { return m_strInfo; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { EndDialog(0); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CSkinEdit m_edTitle;
  CSkinButton m_btSave;
  CSkinButton m_btClose;
  CString m_strTitle;
  CString m_strInfo;
};
