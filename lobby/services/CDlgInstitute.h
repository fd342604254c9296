#pragma once
// One institute: its residence, benefits and application fee, the last
// challenge with its four boards and score, and the officer's actions. It
// ends with the button chosen: apply (the rule and the fund offered are
// then valid), quit the residence, look at the records, or 2 (closed).

#include "image/CPngImage.h"
#include "platform/frameloom/CSkinDialog.h"
#include "protocol/SocietyRecords.h"

constexpr UINT IDD_INSTITUTE = 390;
constexpr UINT INSTITUTE_RESULT_APPLY = 1400;
constexpr UINT INSTITUTE_RESULT_QUIT = 1401;
constexpr UINT INSTITUTE_RESULT_RECORDS = 1402;

class CDlgInstitute : public CSkinDialog {
public:
  static constexpr int WINDOW_WIDTH = 588;
  static constexpr int WINDOW_HEIGHT = 477;
  static constexpr INT64 MINIMUM_EXTRA_FEE = 1000;
  static constexpr INT64 MAXIMUM_FEE = 1000000;

  explicit CDlgInstitute(const tagInstituteInfo& info, CWnd* parent = nullptr);

  // The names of the resident, the leading applicant and the last
  // challenge's two sides.
  void SetSocietyNames(const CString& resident, const CString& leading, const CString& lastResident,
                       const CString& lastChallenger);
  // The visible texts, for the checks of a caller.
  CString GetResidenceText() const;
  CString GetDaysText() const;
  CString GetFeeText() const;

  BYTE m_cbGameRule = 0;
  INT64 m_lFund = 0;

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override { EndDialog(IDCANCEL); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  void OnApplyChallenge();

  tagInstituteInfo m_InstituteInfo;
  WCHAR m_szResident[SOCIETY_NAME_LENGTH] = {};
  WCHAR m_szLeading[SOCIETY_NAME_LENGTH] = {};
  WCHAR m_szLastResident[SOCIETY_NAME_LENGTH] = {};
  WCHAR m_szLastChallenger[SOCIETY_NAME_LENGTH] = {};
  CPngImage m_ImageResult;
};
