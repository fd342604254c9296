#pragma once
// Journeys of two players at one table: accounts "first01" (Firsty) and
// "second01" (Secondy) log on, enter the room and sit at table 1, then play
// games whose colours the service decides.

#include <string>
#include <vector>

#include "tests/journeys/GameSteps.h"
#include "tests/journeys/Journey.h"

// Parts of the service's room names, as the server tree shows them.
inline constexpr const char* ORDINARY_ROOM = "本机房间";
inline constexpr const char* OPENING_RULES_ROOM = "开局规则房间";

struct Move {
  int x, y;
};

class TableJourney : public JourneyTest {
protected:
  // Both players log on, enter the room (the ordinary one unless named) and
  // sit at table 1; the service starts unless it runs.
  void SeatBoth(const std::string& room = ORDINARY_ROOM);
  // The same in two parts: the service starts (unless it runs) and both
  // enter the room; then both sit down.
  void EnterBoth(const std::string& room);
  // The accounts, the service (unless it runs) and both programs, before logon.
  void StartBoth();
  void SitBoth();
  // Called once the accounts exist and before the service starts.
  virtual void PrepareAccounts() {}
  // The first player sets the rule ("" keeps the room's) and the base time
  // (0 keeps it), both agree, and the service starts the game; m_black and
  // m_white are then the players of each colour.
  void StartGame(const std::string& ruleName, int baseMinutes = 0);
  // Waits until the service runs the table's game and sets m_black and
  // m_white.
  void WaitForGameStart();
  // A third user, "watcher01" (Watcher), logs on and enters the ordinary
  // room.
  HallmoorProcess& AddWatcher();
  // The watcher looks on at table 1 from its grid.
  HallmoorProcess& AddLookerOn();
  // One move by a player, seen on both boards.
  void Play(HallmoorProcess& mover, const Move& move, int kind);
  // Black and White in turn; Black first.
  void PlayAlternately(const std::vector<Move>& black, const std::vector<Move>& white);
  // After a game's end both screens show its stones, each player's result
  // window clicked away first when it is shown.
  void ExpectScreensShowStones(const std::vector<Move>& black, const std::vector<Move>& white);
  // Experience, wins, losses and draws of an account as the service keeps them.
  std::vector<std::string> AccountRecord(const std::string& account);
  // An account's silver as the service keeps it; -1 for no such account.
  long long SilverOf(const std::string& account);
  const char* AccountOf(const HallmoorProcess* player) const { return player == m_first ? "first01" : "second01"; }

  HallmoorProcess* m_first = nullptr;
  HallmoorProcess* m_second = nullptr;
  HallmoorProcess* m_black = nullptr;
  HallmoorProcess* m_white = nullptr;
};
