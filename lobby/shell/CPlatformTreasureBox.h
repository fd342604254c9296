#pragma once
// The main window's treasure box (WM_SHOW_TREASURE_DIALOG): the own user's
// silver and ingots, the current room's package and the transfer to a named
// user; and the own user's treasure figures (WM_UPDATE_USER_TREASURE).

#include "platform/win32/WinTypes.h"

class CPlatformRooms;
class CWnd;
class CWndUserInfoCtrl;

class CPlatformTreasureBox {
public:
  // The box stands over the frame; the package is the current room's; the
  // own-user panel shows the figures.
  CPlatformTreasureBox(CWnd& frame, const CPlatformRooms& rooms, CWndUserInfoCtrl& userPanel)
      : m_Frame(frame), m_Rooms(rooms), m_UserPanel(userPanel) {}

  // Runs the box, for a transfer to the nickname when one is given.
  LRESULT OnShowTreasure(LPCTSTR nickname);
  LRESULT OnUpdateUserTreasure(const DWORD* treasure);

private:
  CWnd& m_Frame;
  const CPlatformRooms& m_Rooms;
  CWndUserInfoCtrl& m_UserPanel;
};
