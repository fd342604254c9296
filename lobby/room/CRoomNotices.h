#pragma once
// Invitations to a table or a society and their answers, the server's
// notices and the results of the own bets (mains 3 and 7).

#include "platform/win32/WinTypes.h"

class CRoomSeating;
class IRoomContext;
class ITableViewFrame;

class CRoomNotices {
public:
  CRoomNotices(IRoomContext& room, ITableViewFrame& grid, CRoomSeating& seating)
      : m_Room(room), m_Grid(grid), m_Seating(seating) {}

  // (3,6): asks whether to sit down at the inviter's table.
  bool OnSubTableInvite(const BYTE* data, WORD size);
  // (3,201) asks and answers; (3,203) and (3,204) tell how the own
  // invitation went.
  bool OnSubSocietyInvite(const BYTE* data, WORD size);
  bool OnSubSocietyAccepted();
  bool OnSubSocietyRefused();
  // (3,1302): a box with the notice's text.
  bool OnSubServerNotice(const BYTE* data, WORD size);
  // (7,100): the user is looked up, nothing more.
  bool OnSubBetNotice(const BYTE* data);
  // (7,101).
  bool OnSubBetResult(const BYTE* data, WORD size);

private:
  IRoomContext& m_Room;
  ITableViewFrame& m_Grid;
  CRoomSeating& m_Seating;
};
