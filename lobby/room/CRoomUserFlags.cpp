/*
 * Switches the own user's status flags and keeps the three status buttons in step with them. A
 * toggle starts from the flags on the own roster item, writes the new value back, redraws the
 * buttons and then sends the whole flag word to the server. It does not wait for an answer.
 */
#include "lobby/room/CRoomUserFlags.h"

#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomButtonPicture.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/rosterly/UserRecords.h"
#include "protocol/GameServerRecords.h"

void CRoomUserFlags::ToggleUserFlag(UINT id) {
  IClientUserItem* me = m_Room.GetMySelfRosterItem();
  if (me == nullptr)
    return;
  DWORD flags = me->GetUserFlags();
  switch (id) {
    case IDC_STATUS_BUSY:
      // Busy and no-invite exclude each other: switching one on clears the other, while switching
      // one off leaves the other as it is. Pressing busy while no-invite is set therefore ends
      // with busy alone.
      flags = (flags & USER_FLAG_BUSY) != 0 ? flags & ~USER_FLAG_BUSY : (flags & ~USER_FLAG_NO_INVITE) | USER_FLAG_BUSY;
      break;
    case IDC_STATUS_NO_INVITE:
      flags = (flags & USER_FLAG_NO_INVITE) != 0 ? flags & ~USER_FLAG_NO_INVITE
                                                 : (flags & ~USER_FLAG_BUSY) | USER_FLAG_NO_INVITE;
      break;
    // Every remaining id toggles the whisper flag, so callers must pass only ids of the status
    // buttons.
    default:
      flags ^= USER_FLAG_NO_WHISPER;
      break;
  }
  me->SetUserFlags(flags);
  ShowUserFlagButtons(flags);
  m_Room.SendSocketData(MDM_GR_USER, SUB_GR_USER_FLAGS, &flags, sizeof flags);
}

void CRoomUserFlags::ShowUserFlagButtons(DWORD flags) {
  const bool busy = (flags & USER_FLAG_BUSY) != 0;
  const bool noInvite = (flags & USER_FLAG_NO_INVITE) != 0;
  const bool noWhisper = (flags & USER_FLAG_NO_WHISPER) != 0;
  SetRoomButtonPicture(m_Buttons[0], busy ? 296 : 295, busy ? u"BT_STATUS_BUTTON_1_CHECK" : u"BT_STATUS_BUTTON_1");
  SetRoomButtonPicture(m_Buttons[1], noInvite ? 298 : 297,
                       noInvite ? u"BT_STATUS_BUTTON_2_CHECK" : u"BT_STATUS_BUTTON_2");
  SetRoomButtonPicture(m_Buttons[2], noWhisper ? 300 : 299,
                       noWhisper ? u"BT_STATUS_BUTTON_3_CHECK" : u"BT_STATUS_BUTTON_3");
}
