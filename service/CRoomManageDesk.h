#pragma once
// The room's administration (main 6). Every command is checked against
// the sender's master order and master rights as the room holds them for
// his link, never against anything the record claims; a sender without
// them is told so and nothing changes.

#include <string>
#include <vector>

#include "service/CRoomGameDesk.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomStanding.h"
#include "service/CRoomServerState.h"
#include "service/CSystemBoard.h"

class CRoomManageDesk {
public:
  CRoomManageDesk(CRoomServerState& room, CRoomServerOutput& out, CRoomStanding& standing, CRoomGameDesk& games)
      : m_Room(room), m_Out(out), m_Standing(standing), m_Games(games) {}

  // The board that system messages for all rooms go through; without one
  // they reach this room only.
  void SetSystemBoard(CSystemBoard* board);
  // Shows the board's new messages to the room's users.
  void ShowBoard();

  bool OnIssueMessage(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnKick(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnKickAll(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnSetUserRight(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnRoomOptions(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data);
  bool OnDismissGames(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data);

private:
  // Sends the user off with the text in a box.
  void SendOff(tagRoomMember& user, const std::u16string& text);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CRoomStanding& m_Standing;
  CRoomGameDesk& m_Games;
  CSystemBoard* m_pBoard = nullptr;
  std::size_t m_nBoardSeen = 0;
};
