// The room's panels: the rated-game search, the play guide and the titles.

#include "lobby/room/CDlgPlayGuide.h"
#include "lobby/room/CDlgTitle.h"
#include "lobby/room/CServerViewItem.h"
#include "platform/win32/WinDialog.h"

// Manages the windows that open over the room: it creates the rated-game panel on demand, runs the
// play guide and title forms modally and destroys leftover popups. The rated-game panel is kept
// between uses, so a new logon clears its search state instead of rebuilding it. A chosen title
// goes to the server at once.
void CServerViewItem::DestroyPopupPanels() {
  if (m_DlgPresent.GetSafeHwnd() != nullptr)
    m_DlgPresent.DestroyWindow();
  if (m_DlgRatedGame.GetSafeHwnd() != nullptr)
    m_DlgRatedGame.DestroyWindow();
}

void CServerViewItem::ResetPanelsOnLogon() {
  m_Presents.ResetOnLogon(m_pIMySelfUserItem != nullptr && m_pIMySelfUserItem->GetMemberOrder() != 0);
  m_DlgRatedGame.ClearSearching();
}

// Rated games.

void CServerViewItem::ShowRatedGame(bool startSearch) {
  // The panel must have a window before it is placed or searched; if creation fails, nothing more
  // is done.
  if (m_DlgRatedGame.GetSafeHwnd() == nullptr && !m_DlgRatedGame.CreatePanel(this))
    return;
  PlacePopupPanel(m_DlgRatedGame);
  m_DlgRatedGame.ShowSearch();
  if (startSearch)
    m_DlgRatedGame.StartSearch();
}

void CServerViewItem::StartRatedSearch() { ShowRatedGame(true); }

// The play guide.

int CServerViewItem::AskPlayGuide() {
  CDlgPlayGuide guide(this);
  return int(guide.DoModal());
}

// Titles.

bool CServerViewItem::ShowTitleDialog() {
  if (m_pIMySelfUserItem == nullptr)
    return false;
  CDlgTitle dialog(m_pIMySelfUserItem, this);
  if (dialog.DoModal() != IDOK)
    return false;
  const tagUserTitleChoice choice{m_pIMySelfUserItem->GetUserID(), dialog.GetChosenTitle()};
  return SendPanelData(MDM_GR_USER, SUB_GR_USER_TITLE, &choice, sizeof choice);
}
