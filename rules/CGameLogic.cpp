/*
 * Keeps the state of one game in several parallel forms: the entry list of moves and letter marks,
 * a byte board, the move numbers, the counts for each side and the finder's own board. Placing or
 * undoing a stone has to change all of them together, while a pass touches only the list and a
 * count. Wins are judged from the last move on the list or, for the lower rules, from the result
 * the finder gave when the stone was placed.
 */
#include "rules/CGameLogic.h"

#include <cstring>

namespace {

// Besides keeping move numbers within a byte, this bounds the index array in Undo.
constexpr int kMaxMoves = 255;

// Letters start at 'A' (65), just above this range, so a marked point still counts as free for a
// stone.
bool IsStoneValue(BYTE value) { return value >= 1 && value <= 64; }
bool IsLetter(BYTE kind) { return kind >= FLAG_FIRST && kind <= FLAG_LAST; }
bool IsMove(BYTE kind) { return kind >= STONE_BLACK && kind <= PASS_WHITE; }

// Directions of IsFive, in the order its results use.
constexpr int kFiveDx[4] = {1, 0, 1, 1};
// The last two directions are in the opposite order to the finder's. When a move makes two fives,
// this order decides which one IsFive reports.
constexpr int kFiveDy[4] = {0, 1, -1, 1};
// The finder's directions 1..4.
constexpr int kRunDx[4] = {1, 0, 1, 1};
constexpr int kRunDy[4] = {0, 1, 1, -1};

bool OnBoard(int x, int y) { return x >= 0 && x < RENJU_BOARD_SIZE && y >= 0 && y < RENJU_BOARD_SIZE; }

}  // namespace

CGameLogic::CGameLogic() { ClearPosition(); }

// Leaves the move list and the alterations alone; InitGameLogic empties those as well.
void CGameLogic::ClearPosition() {
  m_cbBlackCount = 0;
  m_cbWhiteCount = 0;
  std::memset(m_cbMoveNumber, 0, sizeof(m_cbMoveNumber));
  std::memset(m_cbChessBoard, 0, sizeof(m_cbChessBoard));
  m_ForbiddenPointFinder.Clear();
  m_nLastResult = 0;
}

void CGameLogic::InitGameLogic() {
  m_ChessManualArray.RemoveAll();
  m_AlterationArray.RemoveAll();
  ClearPosition();
}

// Returns the new stone's move number, from 1 up, or 0 when the stone is refused and nothing has
// changed.
BYTE CGameLogic::PlaceStone(BYTE x, BYTE y, BYTE colour) {
  if (x >= RENJU_BOARD_SIZE || y >= RENJU_BOARD_SIZE) return 0;
  // NOTE: stones come from server data. A colour other than black or white
  // would reach the finder as White while the point held something else, so
  // it is refused.
  if (colour != STONE_BLACK && colour != STONE_WHITE) return 0;
  if (IsStoneValue(m_cbChessBoard[x][y])) return 0;
  // The move numbers are bytes.
  if (m_cbBlackCount + m_cbWhiteCount >= kMaxMoves) return 0;

  m_cbChessBoard[x][y] = colour;
  if (colour == STONE_BLACK) {
    ++m_cbBlackCount;
  } else {
    ++m_cbWhiteCount;
  }
  // Taken after the count went up, and passes count too: after one stone and one pass, the next
  // stone gets number 3.
  m_cbMoveNumber[x][y] = static_cast<BYTE>(m_cbBlackCount + m_cbWhiteCount);
  m_ChessManualArray.Add(tagStoneInfo{x, y, colour});
  // The result is kept for WinEstimate, as it can't be asked for again once the stone is on the
  // board.
  m_nLastResult = m_ForbiddenPointFinder.PutStone(
      x, y, colour == STONE_BLACK ? CForbiddenPointFinder::BLACKSTONE : CForbiddenPointFinder::WHITESTONE);
  return m_cbMoveNumber[x][y];
}

BYTE CGameLogic::Pass(bool black) {
  if (m_cbBlackCount + m_cbWhiteCount >= kMaxMoves) return 0;
  // The (0, 0) is only a filler, so code that reads the list must check the kind before using the
  // coordinates.
  m_ChessManualArray.Add(tagStoneInfo{0, 0, black ? PASS_BLACK : PASS_WHITE});
  if (black) {
    ++m_cbBlackCount;
  } else {
    ++m_cbWhiteCount;
  }
  return GetTotalStepCount();
}

// Letter 0 removes a mark. The return value is the move count, so it is 0 for a refused call and
// also for a mark set before the first move.
BYTE CGameLogic::SetFlag(BYTE x, BYTE y, BYTE letter) {
  if (x >= RENJU_BOARD_SIZE || y >= RENJU_BOARD_SIZE) return 0;
  if (IsStoneValue(m_cbChessBoard[x][y])) return 0;
  // NOTE: letters come from server data. A value outside 'A'..'Z' would
  // enter the list as a stone or a pass that the counts do not know.
  if (letter != 0 && !IsLetter(letter)) return 0;
  if (letter != 0) {
    m_ChessManualArray.Add(tagStoneInfo{x, y, letter});
  } else {
    // Only a letter entry is removed: a pass entry at (0, 0) stays, so the
    // move counts keep matching the list.
    for (int i = 0; i < m_ChessManualArray.m_nElementCount; ++i) {
      const tagStoneInfo& entry = m_ChessManualArray.m_pData[i];
      if (entry.x == x && entry.y == y && IsLetter(entry.kind)) {
        m_ChessManualArray.RemoveAt(i);
        // RemoveAt makes both the index and the entry reference stale, so the loop must end here.
        break;
      }
    }
  }
  m_cbChessBoard[x][y] = letter;
  return GetTotalStepCount();
}

// Zero steps, like a number equal to the move count, resets the whole game, letters and
// alterations included. More steps than moves are refused without a change.
bool CGameLogic::Undo(WORD steps) {
  const int total = m_cbBlackCount + m_cbWhiteCount;
  if (steps == 0) {
    InitGameLogic();
    return true;
  }
  if (steps > total) return false;
  if (steps == total) {
    InitGameLogic();
    return true;
  }

  int taken[kMaxMoves];
  int takenCount = 0;
  int left = steps;
  for (int i = m_ChessManualArray.m_nElementCount - 1; i >= 0 && left > 0; --i) {
    const tagStoneInfo entry = m_ChessManualArray.m_pData[i];
    if (entry.kind == STONE_BLACK || entry.kind == PASS_BLACK) {
      // Keeps the count from dropping below zero; such an entry stays on the list and uses up no
      // step.
      if (m_cbBlackCount == 0) continue;
      --m_cbBlackCount;
    } else if (entry.kind == STONE_WHITE || entry.kind == PASS_WHITE) {
      if (m_cbWhiteCount == 0) continue;
      --m_cbWhiteCount;
    } else {
      continue;  // A letter mark stays on the list and on its point.
    }
    // Only stones clear a point. A pass carries (0, 0), and treating it alike would wipe a stone
    // standing in that corner.
    if ((entry.kind == STONE_BLACK || entry.kind == STONE_WHITE) && OnBoard(entry.x, entry.y)) {
      m_cbChessBoard[entry.x][entry.y] = 0;
      m_cbMoveNumber[entry.x][entry.y] = 0;
      m_ForbiddenPointFinder.ClearPoint(entry.x, entry.y);
    }
    taken[takenCount++] = i;
    --left;
  }
  // The indices were gathered from the end, so they fall, and each removal leaves the remaining
  // ones valid: with 5 and 3 taken, removing 5 does not move entry 3.
  for (int k = 0; k < takenCount; ++k) m_ChessManualArray.RemoveAt(taken[k]);
  return true;
}

// Letter marks are skipped. The pointer leads into the list's own storage, so don't keep it across
// a change to the list; it is null when there is no move.
const tagStoneInfo* CGameLogic::GetLastChessManual() const {
  for (int i = m_ChessManualArray.m_nElementCount - 1; i >= 0; --i) {
    const tagStoneInfo& entry = m_ChessManualArray.m_pData[i];
    if (IsMove(entry.kind)) return &entry;
  }
  return nullptr;
}

// Looks for five or more in a row through the last stone, for either colour, and gives the ends of
// the five to show. Without one, first and last stay untouched.
bool CGameLogic::IsFive(tagStoneInfo& first, tagStoneInfo& last) {
  const tagStoneInfo* e = GetLastChessManual();
  if (e == nullptr || e->kind == PASS_BLACK || e->kind == PASS_WHITE) return false;
  if (!OnBoard(e->x, e->y)) return false;
  const BYTE c = m_cbChessBoard[e->x][e->y];
  for (int d = 0; d < 4; ++d) {
    const int dx = kFiveDx[d];
    const int dy = kFiveDy[d];
    int others = 0;
    for (int sign = 1; sign >= -1; sign -= 2) {
      int i = e->x + sign * dx;
      int j = e->y + sign * dy;
      while (others < 4 && OnBoard(i, j) && m_cbChessBoard[i][j] == c) {
        ++others;
        i += sign * dx;
        j += sign * dy;
      }
    }
    if (others < 4) continue;
    int ax = e->x;
    int ay = e->y;
    // Steps back to the start of the run, so a longer run yields its first five stones. For
    // (3,7)..(8,7) with the last move on (5,7), first is (3,7) and last is (7,7).
    while (OnBoard(ax - dx, ay - dy) && m_cbChessBoard[ax - dx][ay - dy] == c) {
      ax -= dx;
      ay -= dy;
    }
    first = {static_cast<BYTE>(ax), static_cast<BYTE>(ay), c};
    last = {static_cast<BYTE>(ax + 4 * dx), static_cast<BYTE>(ay + 4 * dy), c};
    return true;
  }
  return false;
}

BYTE CGameLogic::GetStepCount(BYTE colour) const {
  return colour == STONE_BLACK ? m_cbBlackCount : m_cbWhiteCount;
}

BYTE CGameLogic::GetTotalStepCount() const { return static_cast<BYTE>(m_cbBlackCount + m_cbWhiteCount); }

void CGameLogic::SetAlterations(const CDArray<tagAlterationInfo>& src) {
  m_AlterationArray.RemoveAll();
  if (&src == &m_AlterationArray) return;
  m_AlterationArray.Reserve(src.m_nElementCount);
  for (int i = 0; i < src.m_nElementCount; ++i) m_AlterationArray.Add(src.m_pData[i]);
}

// This is the live list, so later calls to SetAlterations or InitGameLogic show through the
// pointer.
const CDArray<tagAlterationInfo>* CGameLogic::GetAlterations() const { return &m_AlterationArray; }

int CGameLogic::WinEstimate(BYTE rule) {
  if (rule <= 6) {
    // For rules up to 6 the stored result is handed out once and then cleared, so a second call
    // for the same move gives 0. It can also be 3, a forbidden black move, which the count below
    // does not yield.
    const int result = m_nLastResult;
    m_nLastResult = 0;
    return result;
  }
  const tagStoneInfo* e = GetLastChessManual();
  if (e == nullptr || e->kind == PASS_BLACK || e->kind == PASS_WHITE) return 0;
  if (!OnBoard(e->x, e->y)) return 0;
  const BYTE c = m_cbChessBoard[e->x][e->y];
  for (int d = 0; d < 4; ++d) {
    int run = 1;
    for (int sign = -1; sign <= 1; sign += 2) {
      int i = e->x + sign * kRunDx[d];
      int j = e->y + sign * kRunDy[d];
      while (OnBoard(i, j) && m_cbChessBoard[i][j] == c) {
        ++run;
        i += sign * kRunDx[d];
        j += sign * kRunDy[d];
      }
    }
    // Rule 9 wants exactly five: a run of six wins under rule 7 but not here, and the search goes
    // on in the other directions.
    const bool wins = rule == 9 ? run == 5 : run >= 5;
    if (wins) {
      if (c == STONE_BLACK) return 1;
      if (c == STONE_WHITE) return 2;
      return 0;
    }
  }
  return 0;
}
