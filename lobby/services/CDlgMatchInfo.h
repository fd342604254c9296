/*
 * Holds the page's controls and a plain pointer to the panel that owns the data. The page keeps no
 * copy of the match, so its display depends on UpdateMatchInfo being called after the panel's data
 * changes.
 */
#pragma once
// The first page of the match panel: the match's information and its
// players, read from the panel.

#include "image/CPngImage.h"
#include "lobby/services/CDlgMatchItem.h"
#include "lobby/services/CMatchPlayerListCtrl.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CRichEditCtrl.h"

// Declared only: the panel's header includes this one, so including it here would be circular.
class CDlgMatch;

constexpr UINT IDD_MATCH_INFO = 1311;
constexpr UINT IDC_MATCH_NAME = 1329;
constexpr UINT IDC_MATCH_START_TIME = 1330;
constexpr UINT IDC_MATCH_DESCRIPTION = 1331;
constexpr UINT IDC_MATCH_FEE = 1332;
constexpr UINT IDC_MATCH_CONDITION = 1333;
constexpr UINT IDC_MATCH_SOCIETIES = 1334;
constexpr UINT IDC_MATCH_ROOM = 1336;
constexpr UINT IDC_MATCH_PLAYER_COUNT = 1373;
constexpr UINT IDC_MATCH_PLAYER_LIST = 1374;

class CDlgMatchInfo : public CDlgMatchItem {
public:
  // Used for both the brush and the text background, so that the two match.
  static constexpr COLORREF FIELD_COLOR = RGB(254, 255, 203);

  CDlgMatchInfo();
  ~CDlgMatchInfo() override;

  // Needed before the window is made, or the first fill finds no panel and leaves the controls
  // empty. The page does not delete the panel.
  void SetMatchPanel(CDlgMatch* panel) { m_pDlgMatch = panel; }
  // Refills every control from the panel; nothing without a window.
  void UpdateMatchInfo();

  LPCTSTR GetItemTitle() override { return TEXT("基本信息"); }
  bool OnShowItem() override { return true; }
  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
  void FillControls();

  CDlgMatch* m_pDlgMatch = nullptr;
  CPngImage m_ImageBackground;
  CMatchPlayerListCtrl m_PlayerListCtrl;
  CRichEditCtrl m_EditSocieties;
  CBrush m_FieldBrush;
};
