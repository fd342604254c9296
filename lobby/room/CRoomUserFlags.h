#pragma once
// The own user's status flags behind the room's three status buttons:
// busy, no invitations (the two exclude each other) and no whispers.

#include "platform/win32/WinTypes.h"

class CSkinButton;
class IRoomContext;

class CRoomUserFlags {
public:
  // buttons are the room's first three status buttons, in that order.
  CRoomUserFlags(IRoomContext& room, CSkinButton (&buttons)[4]) : m_Room(room), m_Buttons(buttons) {}

  // A status button's id: switches its flag, shows and sends the flags.
  void ToggleUserFlag(UINT id);
  // The buttons' pictures for the flags.
  void ShowUserFlagButtons(DWORD flags);

private:
  IRoomContext& m_Room;
  CSkinButton (&m_Buttons)[4];
};
