#pragma once
// The main window's treasure box (WM_SHOW_TREASURE_DIALOG): the own user's
// silver and ingots, the current room's package and the transfer to a named
// user; and the own user's treasure figures (WM_UPDATE_USER_TREASURE).

#include "platform/win32/WinTypes.h"

class CPlatformFrame;

class CPlatformTreasureBox {
public:
  explicit CPlatformTreasureBox(CPlatformFrame& frame) : m_Frame(frame) {}

  // Runs the box, for a transfer to the nickname when one is given.
  LRESULT OnShowTreasure(LPCTSTR nickname);
  LRESULT OnUpdateUserTreasure(const DWORD* treasure);

private:
  CPlatformFrame& m_Frame;
};
