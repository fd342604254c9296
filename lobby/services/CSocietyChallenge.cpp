/*
 * Draws the institute map and turns clicks into queries. A click records the institute, sets a
 * pending flag and asks the society dialog for details; the reply comes back through
 * ShowInstitute, which clears the flag, runs the modal window and carries out the chosen action.
 * The pending flag keeps further clicks from sending a second query meanwhile. Hit testing and
 * marker drawing share one table of anchors.
 */
#include "lobby/services/CSocietyChallenge.h"

#include "lobby/services/CDlgInstitute.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/IServiceHost.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"

namespace {

// Top left corners in client coordinates; institute n is at index n - 1.
constexpr POINT kAnchors[INSTITUTE_COUNT] = {{350, 290}, {490, 275}, {485, 170}, {360, 175}, {540, 400},
                                             {630, 80},  {215, 120}, {55, 225},  {780, 0},   {55, 400},
                                             {495, 40},  {710, 215}, {800, 390}};
// Institutes lying over others are tested first.
constexpr DWORD kHitOrder[INSTITUTE_COUNT] = {8, 10, 7, 4, 1, 3, 2, 11, 5, 6, 12, 9, 13};

}  // namespace

CSocietyChallenge::CSocietyChallenge() : CSocietyItem(IDD_SOCIETY_CHALLENGE) { m_cbIconIndex = 2; }

CSocietyChallenge::~CSocietyChallenge() = default;

CPoint CSocietyChallenge::GetInstituteAnchor(DWORD dwInstituteID) {
  return dwInstituteID >= 1 && dwInstituteID <= INSTITUTE_COUNT ? CPoint(kAnchors[dwInstituteID - 1]) : CPoint(0, 0);
}

// The clickable area lies inside the picture, edges included. Institute 1 at (350, 290) takes x
// from 366 to 474 and y from 306 to 404.
DWORD CSocietyChallenge::HitTestInstitute(CPoint point) {
  for (DWORD institute : kHitOrder) {
    const POINT anchor = kAnchors[institute - 1];
    if (point.x >= anchor.x + 16 && point.x <= anchor.x + 124 && point.y >= anchor.y + 16 && point.y <= anchor.y + 114) {
      return institute;
    }
  }
  return 0;
}

BOOL CSocietyChallenge::OnInitDialog() {
  CSocietyItem::OnInitDialog();
  m_ImageBackground.LoadImageW(AfxGetResourceHandle(), TEXT("SOCIETY_CHALLENGE_BACKGROUND"));
  m_ImageChallenge.LoadImageW(AfxGetResourceHandle(), TEXT("SOCIETY_CHALLENGE_CURRENT_CHALLENGE"));
  return TRUE;
}

bool CSocietyChallenge::QueryItemData() {
  // Showing the page again drops a query that was never answered, which would otherwise keep
  // blocking clicks.
  m_cbQueryPending = 0;
  if (m_pDlgSociety) m_pDlgSociety->QueryInstitutes();
  return true;
}

void CSocietyChallenge::SetInstituteState(const tagInstituteState& state) {
  m_InstituteState = state;
  // The state is kept even without a window, and the first paint then uses it.
  if (m_hWnd) Invalidate();
}

BOOL CSocietyChallenge::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  if (!m_ImageBackground.IsNull()) m_ImageBackground.DrawImage(dc, 8, 10);
  if (!m_ImageChallenge.IsNull()) {
    for (DWORD institute = 1; institute <= INSTITUTE_COUNT; ++institute) {
      if (m_InstituteState.dwChallenge[institute - 1] == 0) continue;
      const CPoint anchor = GetInstituteAnchor(institute);
      m_ImageChallenge.DrawImage(dc, anchor.x + 10, anchor.y + 20);
    }
  }
  return TRUE;
}

BOOL CSocietyChallenge::OnSetCursor(CWnd*, UINT, UINT) {
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  const DWORD institute = HitTestInstitute(point);
  // The id follows the mouse and becomes 0 between institutes, so it is not a lasting selection.
  m_dwInstituteID = institute;
  // The stand-in has no cursor resources: the hand of the standard set.
  ::SetCursor(::LoadCursor(nullptr, institute != 0 ? IDC_HAND : IDC_ARROW));
  return TRUE;
}

void CSocietyChallenge::ClickInstitute(CPoint point) {
  const DWORD institute = HitTestInstitute(point);
  if (institute == 0 || m_cbQueryPending || !m_pDlgSociety) return;
  m_dwInstituteID = institute;
  // Set before the query goes out, so the reply always finds the flag to clear.
  m_cbQueryPending = 1;
  m_pDlgSociety->QueryInstituteInfo();
}

void CSocietyChallenge::OnLButtonUp(UINT flags, CPoint point) {
  ClickInstitute(point);
  CSocietyItem::OnLButtonUp(flags, point);
}

void CSocietyChallenge::ShowInstitute(const tagInstituteInfo& info) {
  m_dwInstituteID = info.dwInstituteID;
  m_cbQueryPending = 0;
  if (!m_pDlgSociety) return;
  // The society dialog gets its own copy of the id, since this page's one changes as the mouse
  // moves.
  m_pDlgSociety->m_dwInstituteID = info.dwInstituteID;
  CSocietyList& list = m_pDlgSociety->GetSocietyList();
  CDlgInstitute dialog(info, m_pDlgSociety);
  dialog.SetSocietyNames(list.GetSocietyName(info.dwResidentSocietyID), list.GetSocietyName(info.dwLeadingSocietyID),
                         list.GetSocietyName(info.dwLastResidentID), list.GetSocietyName(info.dwLastChallengerID));
  switch (dialog.DoModal()) {
    case INSTITUTE_RESULT_APPLY:
      // The rule and fund outlive the local dialog as public members, so they must be stored
      // before the application is made.
      m_cbGameRule = dialog.m_cbGameRule;
      m_lFund = dialog.m_lFund;
      m_pDlgSociety->ApplyInstitute();
      break;
    case INSTITUTE_RESULT_QUIT:
      if (m_pDlgSociety->ShowSocietyMessage(TEXT("您确定要退出当前已入驻的棋院吗？"), MB_ICONQUESTION | MB_YESNO, 0) ==
          IDYES) {
        m_pDlgSociety->QuitInstitute();
      }
      break;
    case INSTITUTE_RESULT_RECORDS:
      if (info.dwMatchID != 0) {
        m_dwMatchID = info.dwMatchID;
        if (CWnd* main = IServiceHost::GetOpenHostWindow()) {
          // The message carries the address of the id, not its value; the member stays valid while
          // SendMessage waits for the handler.
          main->SendMessage(WM_SHOW_MATCH_MANUALS, reinterpret_cast<WPARAM>(&m_dwMatchID), 0);
        }
      }
      break;
    default:
      break;
  }
}
