#pragma once
// The players' stakes of a game with stakes, held in the service database
// by room and table from the game's start to its end. Taking both stakes,
// and paying them out, are each one transaction; stakes that a service
// ended without paying out (a crash) go back to their players when the
// room starts again.

#include <optional>
#include <vector>

#include "platform/win32/WinTypes.h"

class CServiceDatabase;

class CStakeLedger {
public:
  // The stake each side may put up.
  static constexpr INT64 LEAST_STAKE = 100;
  static constexpr INT64 MOST_STAKE = 1000;

  struct tagChange {
    DWORD userId = 0;
    // The player's silver after the game less before it.
    INT64 silver = 0;
  };

  CStakeLedger(CServiceDatabase& database, WORD serverId);
  // The room starts: stakes still held from an earlier run go back.
  void RefundLeftovers();
  // Takes the stake from both players' silver; false, with nothing taken,
  // when either's silver does not reach it.
  bool Take(WORD tableId, DWORD firstUser, DWORD secondUser, INT64 stake);
  // Ends the table's stakes: a winner (user id, 0 for none) takes them all
  // less a twentieth of what he gains, else each goes back to its player.
  // Nothing when the database refuses; the stakes then wait for the next
  // start.
  std::optional<std::vector<tagChange>> Settle(WORD tableId, DWORD winner);

private:
  CServiceDatabase& m_Database;
  WORD m_wServerId;
};
