/*
 * Decides from the rule type, the stones on the board and the move phase where an opening stone
 * may stand, whether a swap is allowed, and which step the side to move has to lay. The results
 * meet in the shared table state: UpdateContinuousStatus writes one opening state per chair, and
 * ContinuousStatusSystemString reads the state of the player's own chair to choose a prompt, so
 * the update has to run first. The test of the fifth-move alternatives stands apart from that
 * path: it compares a new point with those already placed and changes nothing.
 */
#include "game/CGameOpeningRules.h"

#include <algorithm>

#include "game/CGameClientView.h"
#include "game/GameEngineSupport.h"

using namespace GameEngine;

namespace {

// Float coordinates, because the middle of two stones can lie between board points: an x sum of 15
// gives 7.5.
struct tagPointF {
  float x;
  float y;
};

// Squared distance in single precision, cut to an integer.
int Distance(tagPointF p, tagPointF q) { return CGameOpeningRules::SquareDistance(p.x, p.y, q.x, q.y); }
tagPointF PointOf(const tagStoneInfo& s) { return tagPointF{float(s.x), float(s.y)}; }
tagPointF Half(const tagStoneInfo& sum) { return tagPointF{sum.x / 2.0f, sum.y / 2.0f}; }
bool SamePoint(const tagStoneInfo& a, const tagStoneInfo& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// n is the number of stones already on the board. The distance d is the larger of the two axis
// distances from the centre, so where d <= n applies the square grows with each stone: n = 0
// allows the centre alone, n = 1 the 3*3 square, n = 2 the 5*5 square. With n = 2, the point (9,5)
// gives d = 2 and passes, while (10,5) gives 3 and fails.
bool CGameOpeningRules::CanPlaceStone(BYTE n, BYTE x, BYTE y) const {
  if (x >= RENJU_BOARD_SIZE || y >= RENJU_BOARD_SIZE) return false;
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  // The board edge is tested before this exemption, so a mode without opening limits still refuses
  // a point off the board.
  if (IsNoClockMode(m_Table.m_GameRuleInfo.cbGameMode) || n > m_Table.m_cbOpeningMoves) return true;
  if (IsOneOf(code, {3, 6, 7, 8, 9, 10}) || n > 5) return true;
  const BYTE d = std::max(FarFromBoardCenter(x), FarFromBoardCenter(y));
  if (code == 2) return n == 5 || d <= n;
  if (!IsOneOf(code, {0, 1, 4, 5})) return true;
  switch (n) {
    case 0:
    case 1:
    case 2:
      return d <= n;
    case 3:
      // Code 4 holds the fourth stone to the 5*5 square; codes 0, 1 and 5 let it stand anywhere.
      return code != 4 || d <= 2;
    default:
      return true;
  }
}

// The order of the tests matters: phase 0 refuses whatever the rule, phase 3 then allows a swap
// even under codes 6 and 7, and only after that do the rule and the stone count decide. Whose turn
// it is plays no part here, so callers test that themselves.
bool CGameOpeningRules::CanSwap(BYTE stones) const {
  if (stones > m_Table.m_cbOpeningMoves || m_Table.m_cbMovePhase == 0) return false;
  if (m_Table.m_cbMovePhase == 3) return true;
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  if (code == 6 || code == 7) return false;
  if (code == 2) return true;
  if (IsOneOf(code, {3, 9, 10})) return m_Table.m_cbMovePhase == 2;
  switch (stones) {
    case 1:
      return code == 8;
    case 3:
      return IsOneOf(code, {0, 1, 4, 5});
    case 4:
      return code == 1 || code == 4;
    default:
      return false;
  }
}

// The chair that is not to move gets the neutral state 3. A stone count that matches no branch
// leaves the mover's state as it was. Under code 0, chair 0 gets 1 on the empty board and chair 1
// gets 3; if chair 1 moves after three stones it still holds that 3, which the prompt reads as a
// possible swap.
void CGameOpeningRules::UpdateContinuousStatus(BYTE stones) {
  if (m_Table.m_wCurrentUser == NO_CHAIR) return;
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  if (IsNoClockMode(m_Table.m_GameRuleInfo.cbGameMode) || stones > m_Table.m_cbOpeningMoves || IsOneOf(code, {2, 6, 7, 8})) {
    m_Table.m_cbOpeningState[0] = m_Table.m_cbOpeningState[1] = 3;
    return;
  }
  const int mover = m_Table.m_wCurrentUser % 2;
  m_Table.m_cbOpeningState[1 - mover] = 3;
  if (code == 3 || code == 10) {
    if (stones <= 4) m_Table.m_cbOpeningState[mover] = 2;
    return;
  }
  const bool fifthRules = IsOneOf(code, {0, 1, 4, 5});
  if (stones == 0 && (fifthRules || code == 9)) m_Table.m_cbOpeningState[mover] = 1;
  if (stones == 3 && (code == 1 || code == 4)) m_Table.m_cbOpeningState[mover] = 6;
  if (stones == 3 && code == 9) m_Table.m_cbOpeningState[mover] = 2;
  if (stones == 4 && fifthRules) m_Table.m_cbOpeningState[mover] = 4;
  if (stones == 5 && fifthRules) {
    m_Table.m_cbOpeningState[mover] = 5;
    Board().SetSelectMode(2);
  }
}

void CGameOpeningRules::ContinuousStatusSystemString() {
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE || IsLookonMode() || !IsMyTurn()) return;
  const BYTE state = m_Table.m_cbOpeningState[GetMeChairID() % 2];
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  const BYTE n = MoveCount();
  const int count = m_Table.m_cbAlternativeCount;
  const bool swap = CanSwap(n);
  CString text;
  switch (state) {
    case 1:
      if (IsOneOf(code, {1, 4, 5})) text = u"(0) 请在棋盘上连续摆三颗棋子.对方有权交换.";
      if (code == 9) text = u"(0) 请在棋盘上任意位置连续摆三颗棋子.对方有权交换.";
      if (code == 0) text = u"(0) 请在棋盘上连续摆三颗棋子并声明第五手棋的打点数量.对方有权交换.";
      break;
    case 2:
      if (!IsOneOf(code, {3, 9, 10})) break;
      text = swap ? Format(u"(%d) 您有权选择:\n1.交换;\n2.只下一手棋,并按提交按钮;\n3.连下两手不同颜色的棋.对方有权交换.", n)
                  : Format(u"(%d) 您有权选择:\n1.只下一手棋,并按提交按钮;\n2.连下两手不同颜色的棋.对方有权交换.", n);
      break;
    case 3:
      // Code 2 has no step state of its own, both chairs hold 3, so its placing prompts are chosen
      // here too. The bounds on n matter: the first swap text is null and the placing texts end at
      // n = 4.
      if (code == 2) {
        static constexpr const TCHAR* kSwapTexts[] = {
            nullptr,
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心3*3范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心5*5范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心7*7范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心9*9范围内摆放一颗棋子.对方有权交换;\n3.在棋盘上任意位置摆放7个打点,对方无权交换.",
            u"(%d) 您有权选择交换."};
        static constexpr const TCHAR* kPlaceTexts[] = {
            u"(%d) 请在棋盘天元摆放第一颗棋子,对方有权交换.", u"(%d) 请在棋盘中心3*3范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 请在棋盘中心5*5范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 请在棋盘中心7*7范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 请在棋盘中心9*9范围内摆放一颗棋子.对方有权交换."};
        if (swap && n >= 1 && n <= 5) text = Format(kSwapTexts[n], n);
        if (!swap && n <= 4) text = Format(kPlaceTexts[n], n);
      } else if (IsOneOf(code, {3, 9, 10}) && n == 5 && CanSwap(5)) {
        text = u"(5) 您有权交换.";
      } else if ((code == 3 || code == 10) && n == 6 && CanSwap(6)) {
        text = u"(6) 您有权交换.";
      } else if (code == 8 && n == 1 && CanSwap(1) && m_Table.m_cbMovePhase != 0) {
        text = Format(u"(%d) 您有权交换.", n);
      } else if (n == 3 && CanSwap(3) && m_Table.m_cbMovePhase != 0) {
        text = Format(u"(%d) 您有权交换.", n);
      }
      break;
    case 4:
      if ((code == 1 || code == 4) && n == 4 && swap) {
        text = count == 1
                   ? Format(u"(%d) 对方提出第五手的打点数量为%d个.您有权选择:\n1.交换.\n2.在棋盘中放上%d个第五子.", 4, 1, 1)
                   : Format(u"(%d) 对方提出第五手的打点数量为%d个.您有权选择:\n1.交换.\n2.在棋盘中放上%d个不同的第五子.", 4,
                            count, count);
      } else {
        const int shown = ((code == 1 || code == 4) && n == 4) ? 4 : n;
        text = count == 1 ? Format(u"(%d) 请在棋盘中放上%d个第五子.", shown, 1)
                          : Format(u"(%d) 请在棋盘中放上%d个不同的第五子.", shown, count);
      }
      break;
    case 5:
      text = u"(5) 请选择一个打点并继续下第六手棋.";
      break;
    case 6:
      if (code == 4) {
        text = swap ? Format(u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心5*5范围内落下一颗白子并声明第五手棋的打点数量.对方有权交换.", n)
                    : Format(u"(%d) 请在棋盘中心5*5范围内落下一颗白子并声明第五手棋的打点数量.对方有权交换.", n);
      }
      if (code == 1) {
        text = swap ? Format(u"(%d) 您有权选择:\n1.交换;\n2.在棋盘任意位置落下一颗白子并声明第五手棋的打点数量(1-8).对方有权交换.", n)
                    : Format(u"(%d) 请在棋盘任意位置落下一颗白子并声明第五手棋的打点数量(1-8).对方有权交换.", n);
      }
      break;
    default:
      break;
  }
  if (!text.IsEmpty()) NoticeText(text);
}

// Equal stones return before mid is written, so callers pass a zeroed one; stones of different
// colours fill mid but still return 0. For one colour, (5,9) and (7,7) return 4 with sums (12,16),
// and (5,5) and (7,7) return 8 with sums (12,12).
BYTE CGameOpeningRules::PosRelation(const tagStoneInfo& a, const tagStoneInfo& b, tagStoneInfo& mid) {
  if (a.x == b.x && a.y == b.y && a.kind == b.kind) return 0;
  mid = tagStoneInfo{static_cast<BYTE>(a.x + b.x), static_cast<BYTE>(a.y + b.y), a.kind};
  if (a.kind != b.kind) return 0;
  if (a.x == b.x || a.y == b.y) return 3;
  if (a.x - b.x == b.y - a.y) return 4;
  if (a.x - b.x == a.y - b.y) return 8;
  return 0;
}

int CGameOpeningRules::SquareDistance(float x1, float y1, float x2, float y2) {
  return static_cast<int>((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}

int CGameOpeningRules::CanPlaceAlterativeMove(const CDArray<tagAlterationInfo>& placed, BYTE x, BYTE y) const {
  const CDArray<tagStoneInfo>& manual = m_Table.m_GameLogic.m_ChessManualArray;
  if (MoveCount() != 4 || manual.m_nElementCount < 4) return -2;
  if (placed.m_nElementCount == 0) return 1;
  // This pass covers the whole list first, so a repeated point returns -1 even if it also mirrors
  // another alternative. It also ensures that c and a differ below, so PosRelation fills m.
  for (int i = 0; i < placed.m_nElementCount; ++i) {
    if (placed.GetAt(i).x == x && placed.GetAt(i).y == y) return -1;
  }
  const tagStoneInfo m1 = manual.GetAt(0), m2 = manual.GetAt(1), m3 = manual.GetAt(2), m4 = manual.GetAt(3);
  tagStoneInfo m13{}, m24{};
  const BYTE r13 = PosRelation(m1, m3, m13);
  const BYTE r24 = PosRelation(m2, m4, m24);
  const tagStoneInfo c{x, y, STONE_BLACK};
  const tagPointF c13 = Half(m13), c24 = Half(m24);
  // Equal distances from the middles of both pairs are taken as the sign that a and c mirror each
  // other in the line through those middles.
  const auto sameDistances = [&](const tagStoneInfo& a) {
    return Distance(c13, PointOf(a)) == Distance(c13, PointOf(c)) && Distance(c24, PointOf(a)) == Distance(c24, PointOf(c));
  };

  for (int i = 0; i < placed.m_nElementCount; ++i) {
    const tagStoneInfo a{placed.GetAt(i).x, placed.GetAt(i).y, STONE_BLACK};
    tagStoneInfo m{};
    const BYTE r = PosRelation(c, a, m);
    // Mirror in a vertical line. A pair may lie across the axis in a row or on it in a column, and
    // the relation 3 covers both. If both pairs have the x sum 14 the axis is x = 7, so (5,9) is
    // refused once (9,9) is placed.
    if ((r13 & 1) && (r24 & 1) && m13.x == m24.x && a.y == c.y && (r & 1) && m.x == m13.x) return 0;
    if ((r13 & 2) && (r24 & 2) && m13.y == m24.y && a.x == c.x && (r & 2) && m.y == m13.y) return 0;
    // Half turn about a common middle: with both pair sums at (14,14), the points (5,7) and (9,7)
    // also add up to (14,14) and count as one.
    if (SamePoint(m13, m24) && SamePoint(m, m13)) return 0;
    if (r13 & 4) {
      if ((r24 & 8) && !(r24 & 4)) {
        if ((r & 8) && !(r & 4) && sameDistances(a)) return 0;
        if ((r & 4) && Distance(PointOf(m1), PointOf(m2)) == Distance(PointOf(m3), PointOf(m2)) &&
            Distance(PointOf(c), PointOf(m2)) == Distance(PointOf(a), PointOf(m2))) {
          return 0;
        }
      }
      if (r24 & 4) {
        if ((r & 8) && !(r & 4) && sameDistances(a)) return 0;
        // Mirror in the diagonal through c13. Stones 1 and 3 at (6,8) and (8,6) put c13 at (7,7);
        // stones 2 and 4 at (7,9) and (9,7) both lie at squared distance 4 from it. The points
        // (5,9) and (9,5) both lie at 8, so the second one is refused.
        if ((r & 4) && Distance(c13, PointOf(m2)) == Distance(c13, PointOf(m4)) &&
            Distance(c13, PointOf(a)) == Distance(c13, PointOf(c))) {
          return 0;
        }
      }
    }
    if (r13 & 8) {
      if (!(r24 & 8) && (r24 & 4) && (r & (4 | 8)) && sameDistances(a)) return 0;
      // The tests for two parallel pairs are those above with 4 and 8 exchanged.
      if (r24 & 8) {
        if ((r & 4) && !(r & 8) && sameDistances(a)) return 0;
        if ((r & 8) && Distance(c13, PointOf(m2)) == Distance(c13, PointOf(m4)) &&
            Distance(c13, PointOf(a)) == Distance(c13, PointOf(c))) {
          return 0;
        }
      }
    }
  }
  return 1;
}

void CGameOpeningRules::OpeningStatus() {
  UpdateContinuousStatus(MoveCount());
  ContinuousStatusSystemString();
}

// The button keeps the state it was last given, so this has to run again when the turn, the move
// phase or the stones change.
void CGameOpeningRules::ApplySwapRule() {
  View().GetButtons().Enable(IDC_SWAP, IsPlayer() && CanSwap(MoveCount()) && IsMyTurn());
}
