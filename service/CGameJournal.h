#pragma once
// The games a room plays, in the service database: one row from the start
// of a game to its end, with its moves; the players' records and
// experience change when a game ends with a result. A game that the
// service could not finish (it stopped, or crashed) ends as "unfinished"
// and changes nobody's record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

class CServiceDatabase;

class CGameJournal {
public:
  // Experience for a finished game, and more for a win.
  static constexpr DWORD EXPERIENCE_PLAYED = 5;
  static constexpr DWORD EXPERIENCE_WON = 10;

  enum class Result { BlackWins, WhiteWins, Draw, Unfinished };

  // A game that ended with a result, as the journal keeps it.
  struct tagFinishedGame {
    WORD serverId = 0;
    BYTE ruleType = 0;
    std::u16string black;
    std::u16string white;
    Result result = Result::Draw;
    std::int64_t ended = 0;
  };
  // The games of every room that ended with a result, the latest first.
  static std::vector<tagFinishedGame> LatestFinished(CServiceDatabase& database, int count);

  CGameJournal(CServiceDatabase& database, WORD serverId);
  // Games still "running" from an earlier run become unfinished.
  void CloseLeftovers();
  // The new game's id, or 0 when it could not be written.
  std::int64_t Begin(WORD table, BYTE ruleType, DWORD blackId, DWORD whiteId);
  // Ends a game with its moves (x, y, kind per stone) and the players as
  // they ended it (a swap changes who plays Black).
  bool Finish(std::int64_t gameId, Result result, BYTE reason, const std::vector<BYTE>& moves, DWORD blackId,
              DWORD whiteId);
  // The result text a game row holds ("running", "black", "white", "draw",
  // "unfinished"), or empty when there is no such game.
  std::string ResultOf(std::int64_t gameId);

private:
  CServiceDatabase& m_Database;
  WORD m_wServerId;
};
