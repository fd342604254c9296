/*
 * Runs the settings dialog modally; only IDOK makes m_Rooms send the user rules.
 */
#include "lobby/shell/CDlgCollocate.h"
#include "lobby/shell/CPlatformFrame.h"

// The frame's settings dialog.

LRESULT CPlatformFrame::OnShowCollocate() {
  CDlgCollocate collocate(this);
  if (collocate.DoModal() != IDOK)
    return 1;
  m_Rooms.SendUserRuleInService();
  return 1;
}
