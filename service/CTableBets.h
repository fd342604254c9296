#pragma once
// The lookers-on's bets on one table's game. Stage 1 is open from the
// start to move 15, stage 2 from move 16 to 30; each bettor bets once a
// stage, on a win (side 0) or a loss (side 1) of the player on chair 0,
// whom the bet window shows on the left whatever his colour, or on a draw
// (side 2).
// The winning side shares the stakes of the losing sides in proportion to
// its own stakes, less a twentieth of the gain; when nobody backed the
// outcome, or the game ends without one, every stake goes back. The book
// holds the bets only: the room moves the silver.

#include <optional>
#include <string>
#include <vector>

#include "protocol/BetRecords.h"
#include "protocol/NoticeRecords.h"

class CTableBets {
public:
  // The betting status, as the game window keeps it.
  static constexpr BYTE STAGE_ONE_OPEN = 0;
  static constexpr BYTE STAGE_TWO_OPEN = 1;
  static constexpr BYTE STAGE_TWO_CLOSED = 2;
  static constexpr BYTE SETTLED = 3;
  static constexpr BYTE NO_BETTING = 4;
  static constexpr BYTE STAGE_COUNT = 2;
  static constexpr BYTE SIDE_COUNT = 3;
  static constexpr BYTE SIDE_LEFT_WINS = 0;
  static constexpr BYTE SIDE_LEFT_LOSES = 1;
  static constexpr BYTE SIDE_DRAW = 2;
  static constexpr INT64 LEAST_BET = 100;
  // Stones on the board at which stage 2 opens and at which it closes.
  static constexpr int STAGE_TWO_STONES = 16;
  static constexpr int CLOSING_STONES = 31;

  struct tagBet {
    DWORD userId = 0;
    std::u16string name;
    BYTE stage = 0;
    BYTE side = 0;
    INT64 amount = 0;
  };
  struct tagPayout {
    DWORD userId = 0;
    BYTE stage = 0;
    // What goes back to the bettor's silver (0 for a lost bet).
    INT64 paid = 0;
    // What the result record names: the net gain of a won bet, the stake
  // of a lost or refunded one.
    INT64 shown = 0;
    BYTE result = 0;
  };

  BYTE Status() const { return m_cbStatus; }
  const std::vector<tagBet>& Bets() const { return m_Bets; }
  // A new game: stage 1 opens and the book is empty.
  void Open();
  // Follows the stones on the board; the status it moves to, if any.
  std::optional<BYTE> Follow(int stones);
  // Closes an open stage before its stones would; the status it moves to.
  std::optional<BYTE> Close();
  // Whether the bet may be taken now.
  bool Accepts(DWORD userId, BYTE stage, BYTE side, INT64 amount) const;
  // Takes a bet that Accepts; its record with the new pools of its stage.
  tagUserBetRecord Place(WORD tableId, const tagBet& bet);
  // Takes bets carried over from a game that was never settled; their
  // stakes are already paid.
  void CarryOver(const std::vector<tagBet>& bets);
  // Ends the betting; no side for a game without an outcome.
  std::vector<tagPayout> Settle(std::optional<BYTE> winningSide);

private:
  INT64 Pool(BYTE stage, BYTE side) const;

  BYTE m_cbStatus = NO_BETTING;
  std::vector<tagBet> m_Bets;
};
