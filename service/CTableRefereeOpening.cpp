// The opening procedures of the rules: which step the player to move may
// take, where its stones may stand, swaps, multi-stone steps and the
// fifth-move alternatives. The states follow the game window's own, so
// that both sides agree on every step.
#include "service/CTableReferee.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "protocol/GameMessages.h"
#include "service/RecordFields.h"

namespace {

// What the chair to move may do next. UpdateOpeningStates leaves the waiting chair in the ordinary
// state, and IsOpeningTurn matches a special command against the mover's state.
constexpr BYTE STATE_THREE_STONES = 1;
constexpr BYTE STATE_ONE_OR_TWO = 2;
constexpr BYTE STATE_ORDINARY = 3;
constexpr BYTE STATE_ALTERNATIVES = 4;
constexpr BYTE STATE_CHOOSE = 5;
constexpr BYTE STATE_WHITE_AND_COUNT = 6;

// How many stones the last step put down, which decides whether the next player may swap.
// PHASE_NONE bars a swap: it stands at the start, after a swap and after an offer of alternatives.
constexpr BYTE PHASE_NONE = 0;
constexpr BYTE PHASE_ONE = 1;
constexpr BYTE PHASE_TWO = 2;
constexpr BYTE PHASE_THREE = 3;

constexpr BYTE TARA_ALTERNATIVES = 7;
constexpr BYTE MAX_ALTERNATIVES = 99;
constexpr BYTE SOSOV_MAX_ALTERNATIVES = 8;

bool OneOf(BYTE code, std::initializer_list<BYTE> codes) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

int FromCentre(BYTE v) { return std::abs(int(v) - 7); }

}  // namespace

// Game modes outside this list, and rule types out of range, are played without any procedure: no
// zones, no swaps and both chairs ordinary.
bool CTableReferee::HasOpening() const {
  return OneOf(m_Rule.cbGameMode, {GAME_MODE_MATCH, GAME_MODE_RATED, GAME_MODE_PRACTICE, GAME_MODE_FOUR_PLAYER}) &&
         m_Rule.cbRuleType < RULE_TYPE_COUNT;
}

BYTE CTableReferee::StonesOnBoard() const {
  return BYTE(m_Logic.GetStepCount(STONE_BLACK) + m_Logic.GetStepCount(STONE_WHITE));
}

// Takes the number of stones already down: with none the next is Black, with three it is White.
BYTE CTableReferee::StoneColour(BYTE index) { return index % 2 == 0 ? STONE_BLACK : STONE_WHITE; }

// The current chair must be set before this runs. Otherwise UpdateOpeningStates returns at once
// and both chairs stay ordinary, so no opening step would be open to the first player.
void CTableReferee::StartOpening() {
  const BYTE code = m_Rule.cbRuleType;
  // The highest stone count at which the opening still applies; one stone more ends zones, swaps
  // and special states.
  m_cbOpeningMoves = OneOf(code, {3, 10}) ? 6 : 5;
  m_cbAlternativeCount = code == 5 ? 2 : code == 2 ? TARA_ALTERNATIVES : 1;
  m_cbMovePhase = PHASE_NONE;
  m_Alternatives.clear();
  m_cbOpeningState[0] = m_cbOpeningState[1] = STATE_ORDINARY;
  UpdateOpeningStates();
}

// The index is the number of stones already down, so 0 asks about the first stone. The edge of the
// board is checked under every rule, the zone round the centre only under some.
bool CTableReferee::ZoneAllows(BYTE index, BYTE x, BYTE y) const {
  if (x > 14 || y > 14) return false;
  const BYTE code = m_Rule.cbRuleType;
  if (!HasOpening() || index > m_cbOpeningMoves || index > 5 || OneOf(code, {3, 6, 7, 8, 9, 10})) return true;
  // Distance from the centre (7,7) counted in squares around it: (9,6) gives max(2,1) = 2, which
  // lies within the 5 by 5 square.
  const int far = std::max(FromCentre(x), FromCentre(y));
  // The square grows with each stone: the first must stand on the centre, the fifth within 4 lines
  // of it (3 to 11 both ways), and the sixth stands anywhere.
  if (code == 2) return index >= 5 || far <= int(index);
  if (!OneOf(code, {0, 1, 4, 5})) return true;
  switch (index) {
    case 0: return far == 0;
    case 1: return far <= 1;
    case 2: return far <= 2;
    // Only rule code 4 holds the fourth stone to the 5 by 5 square; codes 0, 1 and 5 leave it
    // free.
    case 3: return code != 4 || far <= 2;
    default: return true;
  }
}

// Judges the position after the last step, seen by the player now to move. The tests run from
// general to particular, so a three-stone step may be answered by a swap before the rule code is
// looked at.
bool CTableReferee::SwapAllowed() const {
  const BYTE n = StonesOnBoard(), code = m_Rule.cbRuleType;
  if (!HasOpening() || n > m_cbOpeningMoves || m_cbMovePhase == PHASE_NONE) return false;
  if (m_cbMovePhase == PHASE_THREE) return true;
  if (OneOf(code, {6, 7})) return false;
  if (code == 2) return true;
  if (OneOf(code, {3, 9, 10})) return m_cbMovePhase == PHASE_TWO;
  // Here the stone count decides: under code 4 a swap is open after the third stone and again
  // after the fourth, under code 0 only after the third.
  return (n == 1 && code == 8) || (n == 3 && OneOf(code, {0, 1, 4, 5})) || (n == 4 && OneOf(code, {1, 4}));
}

// Must run after the turn has passed and the stones are down, as it reads both. Where no case
// below matches, the mover keeps its state; having been the waiting chair at the last call, it is
// then ordinary.
void CTableReferee::UpdateOpeningStates() {
  if (m_wCurrent >= CHAIR_COUNT) return;
  const BYTE n = StonesOnBoard(), code = m_Rule.cbRuleType;
  BYTE& mover = m_cbOpeningState[m_wCurrent];
  BYTE& other = m_cbOpeningState[(m_wCurrent + 1) % CHAIR_COUNT];
  if (!HasOpening() || n > m_cbOpeningMoves || OneOf(code, {2, 6, 7, 8})) {
    mover = other = STATE_ORDINARY;
    return;
  }
  other = STATE_ORDINARY;
  if (OneOf(code, {3, 10})) {
    // One stone or two as long as at most four are down, so a two-stone step can bring the board
    // to six at most, the opening's length under these codes.
    if (n <= 4) mover = STATE_ONE_OR_TWO;
    return;
  }
  if (n == 0 && OneOf(code, {0, 1, 4, 5, 9})) mover = STATE_THREE_STONES;
  else if (n == 3 && OneOf(code, {1, 4})) mover = STATE_WHITE_AND_COUNT;
  else if (n == 3 && code == 9) mover = STATE_ONE_OR_TWO;
  else if (n == 4 && OneOf(code, {0, 1, 4, 5})) mover = STATE_ALTERNATIVES;
  else if (n == 5 && OneOf(code, {0, 1, 4, 5})) mover = STATE_CHOOSE;
}

// The chair must be 0 or 1 once there is an opening, since it indexes the states. A player who may
// lay one or two stones passes here with a single one; the other special states need their own
// commands.
bool CTableReferee::MayPlaceOne(WORD chair, BYTE x, BYTE y) const {
  if (!HasOpening()) return true;
  const BYTE state = m_cbOpeningState[chair];
  return (state == STATE_ORDINARY || state == STATE_ONE_OR_TWO) && ZoneAllows(StonesOnBoard(), x, y);
}

// The placer is handed in because the turn has already moved on: the current chair, clocks and
// steps in the head are those after the step.
tagMoveHead CTableReferee::MoveHead(WORD placer) const {
  return tagMoveHead{m_wTableId, placer, m_wCurrent, {m_dwClock[0], m_dwClock[1]}, {m_wSteps[0], m_wSteps[1]}};
}

// Places stones of the given colours in order; false (and nothing placed)
// when one of them cannot stand.
bool CTableReferee::PlaceStones(const BYTE* xs, const BYTE* ys, const BYTE* colours, int count) {
  const BYTE before = m_Logic.GetTotalStepCount();
  for (int i = 0; i < count; ++i) {
    // The stones are counted afresh for each one, so every stone meets the zone of its own index.
    // If the third of three falls on an occupied square, the two before it are undone.
    if (!ZoneAllows(StonesOnBoard(), xs[i], ys[i]) || m_Logic.PlaceStone(xs[i], ys[i], colours[i]) == 0) {
      m_Logic.Undo(WORD(m_Logic.GetTotalStepCount() - before));
      return false;
    }
  }
  return true;
}

bool CTableReferee::OnOpeningCommand(WORD chair, WORD sub, const std::vector<BYTE>& data, DWORD nowMs) {
  switch (sub) {
    case SUB_C_TWO_STONES: {
      CMD_C_TwoStones step{};
      if (!ReadExact(data, step)) return false;
      const BYTE n = StonesOnBoard();
      const BYTE colours[2] = {StoneColour(n), StoneColour(BYTE(n + 1))};
      // PlaceStones comes last in the condition because it changes the board; turn and colours
      // must have passed before it. The same order holds in the two steps below.
      if (!IsOpeningTurn(chair, STATE_ONE_OR_TWO) || step.cbKind[0] != colours[0] || step.cbKind[1] != colours[1] ||
          !PlaceStones(step.cbX, step.cbY, colours, 2))
        return true;
      // Two stones of both colours: the players change colours.
      m_Rule.wBlackChair = WORD((m_Rule.wBlackChair + 1) % CHAIR_COUNT);
      // With two stones down the colour to move is the same as before, but the turn goes to the
      // other chair. From an empty board Black lays black and white, and the opponent goes on as
      // Black.
      EndOpeningStep(chair, PHASE_TWO, nowMs);
      Send(SUB_S_CONTINUE_2_STONES, CMD_S_Continue2Stones{MoveHead(chair), {step.cbX[0], step.cbX[1]},
                                                          {step.cbY[0], step.cbY[1]}, {colours[0], colours[1]}});
      return true;
    }
    case SUB_C_THREE_STONES: {
      CMD_C_ThreeStones step{};
      if (!ReadExact(data, step)) return false;
      const BYTE code = m_Rule.cbRuleType;
      // How many fifth moves will be offered later. Under code 0 the player names the number with
      // these stones, under code 5 it is 2, and codes 1 and 4 replace the 1 at the fourth stone.
      BYTE count = code == 5 ? 2 : 1;
      if (code == 0) count = step.cbAlternativeCount;
      const BYTE colours[3] = {STONE_BLACK, STONE_WHITE, STONE_BLACK};
      if (!IsOpeningTurn(chair, STATE_THREE_STONES) || count == 0 || count > MAX_ALTERNATIVES ||
          !PlaceStones(step.cbX, step.cbY, colours, 3))
        return true;
      m_cbAlternativeCount = count;
      EndOpeningStep(chair, PHASE_THREE, nowMs);
      Send(SUB_S_CONTINUE_3_STONES, CMD_S_Continue3Stones{MoveHead(chair), {step.cbX[0], step.cbX[1], step.cbX[2]},
                                                          {step.cbY[0], step.cbY[1], step.cbY[2]}, count});
      return true;
    }
    case SUB_C_STONE_AND_COUNT: {
      CMD_C_StoneAndCount step{};
      if (!ReadExact(data, step)) return false;
      const BYTE most = m_Rule.cbRuleType == 1 ? SOSOV_MAX_ALTERNATIVES : MAX_ALTERNATIVES;
      const BYTE colour = STONE_WHITE;
      // This state arises only with three stones down, so the stone is White's. The single
      // coordinates are passed as arrays of length one.
      if (!IsOpeningTurn(chair, STATE_WHITE_AND_COUNT) || step.cbAlternativeCount == 0 || step.cbAlternativeCount > most ||
          !PlaceStones(&step.cbX, &step.cbY, &colour, 1))
        return true;
      m_cbAlternativeCount = step.cbAlternativeCount;
      EndOpeningStep(chair, PHASE_ONE, nowMs);
      Send(SUB_S_STONE_AND_ALTERNATION_COUNT,
           CMD_S_StoneAndAlternationCount{MoveHead(chair), step.cbX, step.cbY, step.cbAlternativeCount});
      return true;
    }
    case SUB_C_ALTERNATIVES: return OnAlternatives(chair, data, nowMs);
    case SUB_C_CHOOSE_ALTERNATION: return OnChooseAlternative(chair, data, nowMs);
    case SUB_C_SWAP:
      if (!data.empty()) return false;
      // A swap that is not open is ignored and the link kept; only a swap command carrying data
      // returns false.
      if (m_bPlaying && chair == m_wCurrent && SwapAllowed()) {
        // The colours change and the turn passes, so the colour to move stays right: after three
        // stones White swaps to Black, and the opponent lays the fourth stone as White.
        m_Rule.wBlackChair = WORD((m_Rule.wBlackChair + 1) % CHAIR_COUNT);
        PassTurn(WORD((chair + 1) % CHAIR_COUNT), nowMs);
        // Keeps the opponent from swapping straight back.
        m_cbMovePhase = PHASE_NONE;
        UpdateOpeningStates();
        Send(SUB_S_SWAP, CMD_S_Swap{m_wTableId, {m_dwClock[0], m_dwClock[1]}, {m_wSteps[0], m_wSteps[1]}, m_wCurrent,
                                    m_Rule.wBlackChair});
      }
      return true;
    default: return true;
  }
}

bool CTableReferee::IsOpeningTurn(WORD chair, BYTE state) const {
  return m_bPlaying && HasOpening() && chair == m_wCurrent && m_cbOpeningState[chair] == state;
}

// The order matters: the states depend on whose turn it is, so the turn passes first. Requests
// still waiting for an answer lapse, as the position they were made on is gone.
void CTableReferee::EndOpeningStep(WORD placer, BYTE phase, DWORD nowMs) {
  m_wUndoAsker = m_wDrawAsker = m_wCancelAsker = NO_CHAIR;
  PassTurn(WORD((placer + 1) % CHAIR_COUNT), nowMs);
  m_cbMovePhase = phase;
  UpdateOpeningStates();
}

bool CTableReferee::OnAlternatives(WORD chair, const std::vector<BYTE>& data, DWORD nowMs) {
  // Two bytes for each point, so 99 points take 198 bytes and the count fits a BYTE.
  if (data.size() % 2 != 0 || data.size() > 2u * MAX_ALTERNATIVES) return false;
  const BYTE count = BYTE(data.size() / 2);
  // Under the rule of nine the player to move may offer seven instead of a
  // fifth stone.
  const bool tara = m_Rule.cbRuleType == 2 && StonesOnBoard() == 4 && IsOpeningTurn(chair, STATE_ORDINARY);
  if (!(tara || IsOpeningTurn(chair, STATE_ALTERNATIVES)) || StonesOnBoard() != 4 ||
      count != (tara ? TARA_ALTERNATIVES : m_cbAlternativeCount))
    return true;
  std::vector<tagAlterationInfo> points;
  for (BYTE i = 0; i < count; ++i) {
    const tagAlterationInfo point{data[2 * i], data[2 * i + 1]};
    const bool taken = std::any_of(points.begin(), points.end(), [&](const tagAlterationInfo& p) { return p.x == point.x && p.y == point.y; });
    // One bad point refuses the whole offer; nothing is stored until all have passed.
    if (point.x > 14 || point.y > 14 || taken || m_Logic.m_cbChessBoard[point.x][point.y] != 0) return true;
    points.push_back(point);
  }
  m_Alternatives = points;
  m_cbAlternativeCount = count;
  EndOpeningStep(chair, PHASE_NONE, nowMs);
  // No stone went down, so the count is still four and UpdateOpeningStates has given the new mover
  // the state for offering, or the ordinary one under code 2. It has to choose instead.
  m_cbOpeningState[m_wCurrent] = STATE_CHOOSE;
  // The number of points varies, so the record is built by hand: the head, then the pairs as they
  // came.
  std::vector<BYTE> record(sizeof(tagMoveHead));
  const tagMoveHead head = MoveHead(chair);
  std::memcpy(record.data(), &head, sizeof head);
  record.insert(record.end(), data.begin(), data.end());
  m_Outgoing.push_back({SUB_S_ALTERNATIVE_STONES, record, NO_CHAIR});
  return true;
}

// The chooser plays White: it picks Black's fifth stone from the offer and adds its own sixth in
// the same step, or neither goes down.
bool CTableReferee::OnChooseAlternative(WORD chair, const std::vector<BYTE>& data, DWORD nowMs) {
  CMD_C_ChooseAlternation step{};
  if (!ReadExact(data, step)) return false;
  const bool offered = std::any_of(m_Alternatives.begin(), m_Alternatives.end(),
                                   [&](const tagAlterationInfo& p) { return p.x == step.cbX5 && p.y == step.cbY5; });
  if (!IsOpeningTurn(chair, STATE_CHOOSE) || !offered || StonesOnBoard() != 4) return true;
  if (m_Logic.PlaceStone(step.cbX5, step.cbY5, STONE_BLACK) == 0) return true;
  // Taken before White's stone is laid, because the last result must be that of Black's fifth.
  const bool forbidden = GameRule::HasForbiddenPoints(m_Rule.cbRuleType) &&
                         m_Logic.m_nLastResult == CForbiddenPointFinder::RESULT_FORBIDDEN;
  if (m_Logic.PlaceStone(step.cbX6, step.cbY6, STONE_WHITE) == 0) {
    m_Logic.Undo(1);
    return true;
  }
  m_Alternatives.clear();
  EndOpeningStep(chair, PHASE_ONE, nowMs);
  Send(SUB_S_CHOOSE_ALTERNATION, CMD_S_ChooseAlternation{MoveHead(chair), step.cbX5, step.cbY5, step.cbX6, step.cbY6});
  // Black's fifth stone was forbidden, so the chooser wins. The step is sent first, so that the
  // table sees the stones before the end.
  if (forbidden) Finish(chair, END_FORBIDDEN);
  return true;
}
