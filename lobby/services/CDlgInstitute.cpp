/*
 * Shows one institute's record and collects what an officer needs to challenge for it. The caller
 * constructs it, gives the names through SetSocietyNames and then runs it, since OnInitDialog
 * writes the labels once from that data. The rule combo keeps m_cbGameRule current through
 * OnCommand, and OnApplyChallenge fills m_lFund before it ends the dialog. A dwMatchID of 0 means
 * there is no last challenge to show, and both OnInitDialog and OnDrawClientArea go by it.
 */
#include "lobby/services/CDlgInstitute.h"

#include "lobby/base/ComboItemValue.h"
#include "lobby/base/FixedText.h"
#include "lobby/services/BoardScore.h"
#include "lobby/services/FormCombo.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

namespace {

enum : UINT {
  IDC_RULE = 1326,
  IDC_DAYS = 1812,
  IDC_FEE = 1813,
  IDC_DAILY_FUND = 1815,
  IDC_DAILY_HONOUR = 1816,
  IDC_RESIDENT = 1818,
  IDC_LEADING = 1819,
  IDC_LAST_RESIDENT = 1820,
  IDC_LAST_CHALLENGER = 1821,
  IDC_FRAME_RESIDENT = 1828,
  IDC_FRAME_CHALLENGER = 1829,
  IDC_RESIDENT_BOARD = 1840,
  IDC_CHALLENGER_BOARD = 1844,
  IDC_SCORE = 1869,
};

// The result image is a strip of 20-pixel cells, and the marks stand 21 pixels apart, one for each
// board.
constexpr int RESULT_SIZE = 20;
constexpr int RESULT_TOP = 309;
constexpr int RESULT_STEP = 21;
constexpr WORD MAXIMUM_DAYS = 5000;
constexpr const WCHAR* kBoardNames[INSTITUTE_BOARD_COUNT] = {TEXT("第一台"), TEXT("第二台"), TEXT("第三台"),
                                                             TEXT("第四台")};

}  // namespace

// The record is copied, so the caller's own need not outlive the dialog.
CDlgInstitute::CDlgInstitute(const tagInstituteInfo& info, CWnd* parent)
    : CSkinDialog(IDD_INSTITUTE, parent), m_InstituteInfo(info) {}

void CDlgInstitute::SetSocietyNames(const CString& resident, const CString& leading, const CString& lastResident,
                                    const CString& lastChallenger) {
  CopyFixedText(m_szResident, SOCIETY_NAME_LENGTH, resident);
  CopyFixedText(m_szLeading, SOCIETY_NAME_LENGTH, leading);
  CopyFixedText(m_szLastResident, SOCIETY_NAME_LENGTH, lastResident);
  CopyFixedText(m_szLastChallenger, SOCIETY_NAME_LENGTH, lastChallenger);
}

CString CDlgInstitute::GetResidenceText() const {
  CString text;
  text.Format(TEXT("入驻社团:%s"), FixedText(m_szResident, SOCIETY_NAME_LENGTH).GetString());
  return text;
}

// Without a resident, or with more than MAXIMUM_DAYS days, only the label is shown and no number.
CString CDlgInstitute::GetDaysText() const {
  const tagInstituteInfo info = m_InstituteInfo;
  CString text(TEXT("入驻时长:"));
  if (info.dwResidentSocietyID != 0 && info.wResidentDays <= MAXIMUM_DAYS) text.Format(TEXT("入驻时长:%d天"), int(info.wResidentDays));
  return text;
}

// Shows the same minimum that OnApplyChallenge demands: a fee of 5000 is shown as 6000. The two
// sums must stay equal.
CString CDlgInstitute::GetFeeText() const {
  CString text;
  text.Format(TEXT("申请费用:%I64d基金"), INT64(m_InstituteInfo.lApplyFee) + MINIMUM_EXTRA_FEE);
  return text;
}

BOOL CDlgInstitute::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  const tagInstituteInfo info = m_InstituteInfo;
  SetWindowPos(nullptr, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(FixedText(info.szInstituteName, 9));
  // The rule values do not follow the order of the list (the second entry is 5, the third 1), so
  // the combo is set and read by value, not by position.
  FillComboItems(this, IDC_RULE,
                 {{TEXT("三手交换五手多打规则"), 0}, {TEXT("三手交换五手两打规则"), 5}, {TEXT("索索夫规则"), 1},
                  {TEXT("无禁手一手交换规则"), 8}, {TEXT("无禁手两次交换规则"), 9}});
  SetComboItemValue(this, IDC_RULE, info.cbGameRule);
  // Taken over here so that an application made without touching the combo still carries a rule.
  m_cbGameRule = info.cbGameRule;

  const CGlobalUserInfo* users = CGlobalUserInfo::GetInstance();
  // Without user data the role counts as 0, which leaves the officer's actions disabled.
  const BYTE role = users ? const_cast<CGlobalUserInfo*>(users)->GetGlobalUserData()->cbSocietyRole : 0;
  const bool officer = info.cbState == 1 && role != 0;
  for (UINT id : std::initializer_list<UINT>{INSTITUTE_RESULT_APPLY, INSTITUTE_RESULT_QUIT, IDC_RULE}) GetDlgItem(int(id))->EnableWindow(officer);
  // Others still see the apply button and the rule, greyed, but not the quit button.
  if (!officer) GetDlgItem(INSTITUTE_RESULT_QUIT)->ShowWindow(SW_HIDE);

  CString text;
  SetDlgItemText(IDC_RESIDENT, GetResidenceText());
  SetDlgItemText(IDC_DAYS, GetDaysText());
  text.Format(TEXT("基金:+%I64d两/天"), INT64(info.lDailyFund));
  SetDlgItemText(IDC_DAILY_FUND, text);
  text.Format(TEXT("荣誉:+%d/天"), int(info.dwDailyHonour));
  SetDlgItemText(IDC_DAILY_HONOUR, text);
  text.Format(TEXT("挑战者:%s"), FixedText(m_szLeading, SOCIETY_NAME_LENGTH).GetString());
  SetDlgItemText(IDC_LEADING, text);
  SetDlgItemText(IDC_FEE, GetFeeText());

  if (info.dwMatchID != 0) {
    text.Format(TEXT("%s【入驻方】"), FixedText(m_szLastResident, SOCIETY_NAME_LENGTH).GetString());
    SetDlgItemText(IDC_LAST_RESIDENT, text);
    text.Format(TEXT("【挑战方】%s"), FixedText(m_szLastChallenger, SOCIETY_NAME_LENGTH).GetString());
    SetDlgItemText(IDC_LAST_CHALLENGER, text);
    // The board controls have consecutive ids: 1840 to 1843 for the resident, 1844 to 1847 for the
    // challenger. A fifth board would run the first range into the second.
    for (UINT i = 0; i < INSTITUTE_BOARD_COUNT; ++i) {
      text.Format(TEXT("%s【%s】"), FixedText(info.szResidentPlayer[i], SOCIETY_NAME_LENGTH).GetString(), kBoardNames[i]);
      SetDlgItemText(IDC_RESIDENT_BOARD + i, text);
      text.Format(TEXT("【%s】%s"), kBoardNames[i], FixedText(info.szChallengerPlayer[i], SOCIETY_NAME_LENGTH).GetString());
      SetDlgItemText(IDC_CHALLENGER_BOARD + i, text);
    }
    double resident = 0, challenger = 0;
    // Results 0, 2, 1 and 5 give the resident 1 + 0.5 + 0 + 1 and the challenger 0 + 0.5 + 1 + 0,
    // shown as "2.5 : 1.5". One decimal is enough, as points come in halves.
    CountBoardScore(info.cbResult, INSTITUTE_BOARD_COUNT, resident, challenger);
    text.Format(TEXT("%.1f : %.1f"), resident, challenger);
    SetDlgItemText(IDC_SCORE, text);
  } else {
    for (UINT id : std::initializer_list<UINT>{IDC_LAST_RESIDENT, IDC_LAST_CHALLENGER, IDC_SCORE, IDC_FRAME_RESIDENT,
                                               IDC_FRAME_CHALLENGER, INSTITUTE_RESULT_RECORDS}) {
      GetDlgItem(int(id))->ShowWindow(SW_HIDE);
    }
    for (UINT i = 0; i < INSTITUTE_BOARD_COUNT; ++i) {
      GetDlgItem(int(IDC_RESIDENT_BOARD + i))->ShowWindow(SW_HIDE);
      GetDlgItem(int(IDC_CHALLENGER_BOARD + i))->ShowWindow(SW_HIDE);
    }
  }
  // Until this has loaded, OnDrawClientArea finds a null image and draws no marks.
  m_ImageResult.LoadImageW(AfxGetResourceHandle(), TEXT("SOCIETY_GAME_RESULT"));
  return FALSE;
}

void CDlgInstitute::OnApplyChallenge() {
  const INT64 minimum = INT64(m_InstituteInfo.lApplyFee) + MINIMUM_EXTRA_FEE;
  // Leaves at once, without a message, when no range is left to choose from: a fee of 999000 makes
  // the minimum 1000000. Past this check the amounts also fit the UINT casts below.
  if (minimum >= MAXIMUM_FEE) return;
  CInformation notice(this);
  notice.ShowMessageBox(TEXT("当多个社团申请挑战同一棋院时，花费社团基金更多者获得挑战权。如果最终未获得挑战权则申请费退还。"),
                        MB_ICONINFORMATION, 0);
  // Owned by this window, so that it stands above it.
  CDlgNumberEdit number(this);
  number.InitInfo(TEXT("您希望花费多少社团基金来申请挑战？"), UINT(minimum), UINT(MAXIMUM_FEE), UINT(minimum), false);
  const INT_PTR fund = number.DoModal();
  // With a fee of zero or more the minimum is at least 1000, so a small dialog result such as
  // IDCANCEL (2) cannot pass as an amount. The institute window then stays open.
  if (fund < minimum) return;
  m_lFund = INT64(fund);
  EndDialog(INSTITUTE_RESULT_APPLY);
}

BOOL CDlgInstitute::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Tested before the buttons because the combo sends its own notification code, not BN_CLICKED.
  if (id == IDC_RULE && HIWORD(wParam) == CBN_SELCHANGE) {
    GetComboItemValue(this, IDC_RULE, &m_cbGameRule);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case INSTITUTE_RESULT_APPLY: OnApplyChallenge(); return TRUE;
      case INSTITUTE_RESULT_QUIT:
      // The button ids double as the dialog's results, so the caller can tell which one was
      // chosen.
      case INSTITUTE_RESULT_RECORDS: EndDialog(int(id)); return TRUE;
      default: break;
    }
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgInstitute::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  if (m_InstituteInfo.dwMatchID == 0 || m_ImageResult.IsNull()) return;
  // The board's result picks the cell: result 2 reads from x = 40. The fourth board's mark is
  // drawn at y = 309 + 21 * 3 = 372.
  for (int board = 0; board < INSTITUTE_BOARD_COUNT; ++board) {
    m_ImageResult.DrawImage(pDC, nWidth / 2 - 8, RESULT_TOP + RESULT_STEP * board, RESULT_SIZE, RESULT_SIZE,
                            m_InstituteInfo.cbResult[board] * RESULT_SIZE, 0);
  }
}
