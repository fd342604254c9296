#include "lobby/shell/CDlgSearchUser.h"
#include "lobby/shell/CPlatformFrame.h"

// The frame's user search window.

LRESULT CPlatformFrame::OnShowSearchUser() {
  CDlgSearchUser search(this);
  search.DoModal();
  return 1;
}
