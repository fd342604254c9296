#pragma once
// Users leaving the room. A player whose link drops during a game stays at
// his table with the status offline: the table sees the status (its game
// windows start their countdowns) and the game goes on waiting, clocks
// running, for at most the offline wait. When the wait runs out first he
// loses the game as one who left, and leaves the room; a user whose game
// is over, or who sat in none, leaves at once.

#include "service/CRoomGameDesk.h"
#include "service/CRoomGiftDesk.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomSeatDesk.h"
#include "service/CRoomServerState.h"

class CRoomDepartures {
public:
  // How long a game waits for a player whose link dropped.
  static constexpr DWORD OFFLINE_WAIT_MS = 300000;

  CRoomDepartures(CRoomServerState& room, CRoomServerOutput& out, CRoomGiftDesk& gifts, CRoomGameDesk& games, CRoomSeatDesk& seating)
      : m_Room(room), m_Out(out), m_Gifts(gifts), m_Games(games), m_Seating(seating) {}

  // Shortens the wait for a returning player (for tests).
  void SetOfflineWait(DWORD ms) { m_dwOfflineWaitMs = ms; }
  // Whether the member keeps his chair when his link drops: his game runs.
  bool KeepsSeatOffline(const tagRoomMember& member) const;
  void GoOffline(tagRoomMember& member);
  // The user leaves the room; a game of his that runs is lost.
  void RemoveMember(DWORD userId);
  // Ends the games of players who stayed away too long.
  void DropLateReturners(DWORD now);
  // Offline players of a table whose game ended leave the room.
  void RemoveOfflinePlayers(WORD tableId);

private:
  // The member gives up his chair and is gone.
  void Leave(tagRoomMember& member);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CRoomGiftDesk& m_Gifts;
  CRoomGameDesk& m_Games;
  CRoomSeatDesk& m_Seating;
  DWORD m_dwOfflineWaitMs = OFFLINE_WAIT_MS;
};
