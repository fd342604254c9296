/*
 * Lists the titles whose bits are set in the user's mask and follows the list's selection into
 * m_cbChosenTitle, which the caller reads after the dialog ends with IDOK. Confirm and the
 * no-title button set the result code; nothing here changes the user or sends a request.
 */
#include "lobby/room/CDlgTitle.h"

#include "lobby/base/FixedText.h"
#include "lobby/room/RoomPopupPanel.h"
#include "platform/mfc/AfxResource.h"

namespace {

constexpr UINT IDB_PANEL_CLOSE = 393;
constexpr int TITLE_WIDTH = 543;
constexpr int TITLE_HEIGHT = 392;

} // namespace

CDlgTitle::CDlgTitle(IClientUserItem* user, CWnd* parent)
    : CSkinDialog(IDD_USER_TITLE, parent), m_pIClientUserItem(user) {
  // Starting from the worn title lets a confirm without a new selection keep it.
  if (user != nullptr)
    m_cbChosenTitle = user->GetWornTitle();
}

CDlgTitle::~CDlgTitle() = default;

// A null user counts as one without titles, which spares the callers a separate test.
DWORD CDlgTitle::TitleMask() const {
  return m_pIClientUserItem != nullptr ? m_pIClientUserItem->GetTitleMask() : 0;
}

BOOL CDlgTitle::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ShowCloseButton(false);
  SetWindowText(u"选择您要佩戴的称号");
  SetWindowPos(nullptr, 0, 0, TITLE_WIDTH, TITLE_HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_btClose.SubclassDlgItem(IDC_PANEL_CLOSE, this);
  m_btClose.SetButtonImage(IDB_PANEL_CLOSE, AfxGetResourceHandle());
  m_btConfirm.SubclassDlgItem(IDC_TITLE_CONFIRM, this);
  m_btNone.SubclassDlgItem(IDC_TITLE_NONE, this);
  m_TitleList.SubclassDlgItem(IDC_TITLE_LIST, this);
  const DWORD mask = TitleMask();
  if (mask == 0) {
    SetDlgItemText(IDC_TITLE_INFO, u"您尚未获得任何称号");
    return TRUE;
  }
  SetDlgItemText(IDC_TITLE_INFO, u"");
  for (BYTE title = 0; title < USER_TITLE_COUNT; ++title) {
    tagTitleListItem describe{};
    // Bit n stands for title n: mask 0x0A offers titles 1 and 3. A title without a description is
    // left out. The user needs no null test, since a null one gave mask 0 and returned above.
    if ((mask & (DWORD(1) << title)) != 0 && m_pIClientUserItem->GetTitleDescribe(title, describe))
      m_TitleList.InsertTitle(describe);
  }
  return TRUE;
}

BOOL CDlgTitle::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr || header->idFrom != IDC_TITLE_LIST || header->code != LVN_ITEMCHANGED)
    return CSkinDialog::OnNotify(wParam, lParam, result);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
  const UINT wanted = LVIS_SELECTED | LVIS_FOCUSED;
  const tagTitleListItem* title = m_TitleList.GetRowRecord(change->iItem);
  // The list also reports rows that lose selection or focus, so only a row gaining both counts.
  // The record may be null, as for an iItem that names no row.
  if ((change->uNewState & wanted) == wanted && title != nullptr) {
    m_cbChosenTitle = title->cbTitleID;
    CString info;
    info.Format(u"当前选择的称号为【%s】", FixedText(title->szTitleName, 16).GetString());
    SetDlgItemText(IDC_TITLE_INFO, info);
    m_TitleList.Invalidate();
  }
  return TRUE;
}

// Three ways out: no titles ends with TITLE_NONE_EARNED, whose value equals IDCANCEL; a nonzero
// choice ends with IDOK; a zero choice leaves the dialog open with a hint.
void CDlgTitle::OnConfirm() {
  if (TitleMask() == 0) {
    EndDialog(TITLE_NONE_EARNED);
    return;
  }
  if (m_cbChosenTitle != 0) {
    EndDialog(IDOK);
    return;
  }
  SetDlgItemText(IDC_TITLE_INFO, u"尚未选择新的称号");
}

BOOL CDlgTitle::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
  case IDC_TITLE_CONFIRM: OnConfirm(); return TRUE;
  case IDC_TITLE_NONE:
    m_cbChosenTitle = 0;
    EndDialog(IDOK);
    return TRUE;
  // The choice may already have followed a selection by now, so it is valid only after IDOK.
  case IDC_PANEL_CLOSE: EndDialog(IDCANCEL); return TRUE;
  default: return CSkinDialog::OnCommand(wParam, lParam);
  }
}
