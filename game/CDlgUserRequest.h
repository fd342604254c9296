#pragma once
// A yes/no question about an opponent's request (draw, undo, cancel the
// game) with a countdown; the answer is posted to a target window, wParam 1
// for agree and 0 for refuse, lParam the address of the undo-to byte. The
// object outlives its window, so the receiver may read that byte later.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

constexpr UINT IDD_USER_REQUEST = 161;

class CDlgUserRequest : public CSkinDialog {
public:
  static constexpr UINT IDC_APPROVE = 200;
  static constexpr UINT IDC_REQUEST_ICON = 1059;
  static constexpr UINT IDI_REQUEST = 128;

  CDlgUserRequest();

  void InitRequest(CWnd* target, UINT message, UINT seconds, LPCTSTR prompt);
  // Names the move to undo to from move 6 on; on an existing window.
  void SetUndoTo(BYTE move);
  // Creates the window over `parent` and shows it; only when none exists.
  void ShowRequest(CWnd* parent);

  const CString& GetPrompt() const { return m_strPrompt; }
  BYTE GetUndoTo() const { return m_cbUndoTo; }

  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void OnBnClickedApprove();
  void Answer(WPARAM agree);

  UINT m_uSeconds = 20;
  UINT m_uMessage = 0;
  CString m_strPrompt;
  BYTE m_cbUndoTo = 0;
  LONG m_lSecondsLeft = 0;
  CSkinButton m_btApprove;
  CSkinButton m_btRefuse;
  CWnd* m_pTarget = nullptr;
};
