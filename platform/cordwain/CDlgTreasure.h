#pragma once
// The treasure box: the own user's silver and ingots, the props of his
// package, and the form for giving silver to another player. The logon
// server has no request that moves silver between players, so the form
// tells the user so instead of sending anything.

#include <memory>
#include <vector>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CEdit.h"

struct tagTreasurePackageItem {
  CString strName;
  WORD wCount;
};

class CDlgTreasure : public CSkinDialog {
public:
  static constexpr int IDC_TRANSFER_NICKNAME = 1001;
  static constexpr int IDC_TRANSFER_AMOUNT = 1002;
  static constexpr int IDC_TRANSFER = 1003;

  explicit CDlgTreasure(CWnd* parent = nullptr);
  ~CDlgTreasure() override;

  void SetTreasure(SCORE silver, DWORD ingot);
  // The package as the store last read it; without one the window says
  // where the package can be seen.
  void SetPackage(std::vector<tagTreasurePackageItem> package);
  // The receiver the transfer form starts with.
  void SetTransferNickName(LPCTSTR nickname);
  INT_PTR DoModal() override;

  // The line under the transfer form; empty until the form is used.
  const CString& GetTransferNotice() const { return m_strTransferNotice; }
  // The texts of the window's body, top to bottom.
  std::vector<CString> GetBodyLines() const;

  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  void OnTransfer();

  SCORE m_lSilver = 0;
  DWORD m_dwIngot = 0;
  bool m_bPackageKnown = false;
  std::vector<tagTreasurePackageItem> m_Package;
  CString m_strNickName;
  CString m_strTransferNotice;
  CEdit m_editNickName;
  CEdit m_editAmount;
  std::unique_ptr<CSkinButton> m_btTransfer;
  std::unique_ptr<CSkinButton> m_btClose;
};
