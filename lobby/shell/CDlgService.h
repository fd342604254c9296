#pragma once
// The user service window: the profile page and the password page beside
// the service bar. Run modally; its effects reach the rest of the lobby
// through the own user's data, platform event 3 and the main window.

#include "lobby/shell/CDlgServiceBar.h"
#include "lobby/shell/CDlgServiceIndividual.h"
#include "lobby/shell/CDlgServicePassword.h"
#include "platform/frameloom/CSkinDialog.h"

class CDlgService : public CSkinDialog {
public:
  static constexpr UINT IDD_SERVICE = 384;
  static constexpr UINT IDC_SERVICE_BAR = 100;
  static constexpr int SERVICE_CX = 575;
  static constexpr int SERVICE_CY = 452;
  static constexpr int BAR_CX = 150;
  static constexpr int PAGE_CY = 375;

  explicit CDlgService(CWnd* parent = nullptr);
  ~CDlgService() override;

  BOOL OnInitDialog() override;

  CDlgServiceBar& GetServiceBar() { return m_DlgServiceBar; }
  CDlgServiceIndividual& GetIndividualPage() { return m_DlgServiceIndividual; }
  CDlgServicePassword& GetPasswordPage() { return m_DlgServicePassword; }

private:
  CDlgServiceBar m_DlgServiceBar;
  CDlgServicePassword m_DlgServicePassword;
  CDlgServiceIndividual m_DlgServiceIndividual;
};
