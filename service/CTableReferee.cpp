/*
 * Referees one table's game between two chairs, checking each command against the turn, the clocks
 * and the board. OnCommand routes a command to its handler, which changes the state, leaves
 * messages for the chairs and may end the game through Finish. The caller then collects the
 * messages with TakeOutgoing and the result with TakeOutcome. Time enters only as nowMs, so OnTick
 * has to be called regularly for a clock to run out without a command. In the handlers here false
 * means a malformed body; a well-formed command at the wrong moment returns true and is ignored or
 * answered with the true state.
 */
#include "service/CTableReferee.h"

#include <cstring>

#include "protocol/GameMessages.h"
#include "service/RecordFields.h"

namespace {

constexpr DWORD MINUTE_MS = 60000;
constexpr BYTE STAGE_MAIN = 1;
constexpr BYTE STAGE_PERIOD = 2;
constexpr BYTE MAX_ADDED_MINUTES = 20;
// Game status of the playing scene.
constexpr BYTE GAME_STATUS_PLAYING = 1;
constexpr BYTE GAME_STATUS_REVIEW = 2;
// The players' panel draws the colours' flags by Black's chair.
constexpr BYTE PANEL_KIND_COLOURS = 4;

WORD Other(WORD chair) { return WORD((chair + 1) % CTableReferee::CHAIR_COUNT); }

}  // namespace

CTableReferee::CTableReferee(WORD tableId) : m_wTableId(tableId) {}

void CTableReferee::Start(const tagGameRuleInfo& rule, DWORD nowMs) {
  // Stored first, because the first turn, the clocks and ClocksRun all read the rule.
  m_Rule = rule;
  m_Logic.InitGameLogic();
  m_bPlaying = true;
  m_wCurrent = m_Rule.wBlackChair;
  for (WORD c = 0; c < CHAIR_COUNT; ++c) {
    m_dwClock[c] = DWORD(m_Rule.wBaseMinutes) * MINUTE_MS;
    // Set from the start for display, but moves are only counted off once the chair is in its
    // period stage.
    m_wSteps[c] = m_Rule.cbTimeMode == TIME_MODE_BYOYOMI ? m_Rule.wPeriodMoves : 0;
    m_cbStage[c] = STAGE_MAIN;
    m_cbUndoCount[c] = 0;
  }
  m_dwTurnStart = m_dwLastMove = nowMs;
  m_wUndoAsker = m_wDrawAsker = m_wCancelAsker = NO_CHAIR;
  // An outcome or messages of the last game not yet collected are dropped here, so take them
  // before starting anew.
  m_Outcome.reset();
  m_Outgoing.clear();
  StartOpening();
}

bool CTableReferee::ClocksRun() const {
  // Broadcasts, puzzles, games to bet on and lectures show no clocks.
  const BYTE mode = m_Rule.cbGameMode;
  const bool clockless = mode == GAME_MODE_BROADCAST || mode == GAME_MODE_PUZZLE || mode == GAME_MODE_BETTING ||
                         mode == GAME_MODE_LECTURE;
  return !clockless && m_Rule.cbTimeMode != TIME_MODE_NONE;
}

// The stored clock is the time left when the turn began; only the chair to move, in a running game
// with clocks, has the time since then taken off. Nothing is written, so it can be asked at any
// moment.
DWORD CTableReferee::TimeLeft(WORD chair, DWORD nowMs) const {
  if (chair >= CHAIR_COUNT) return 0;
  if (!m_bPlaying || chair != m_wCurrent || !ClocksRun()) return m_dwClock[chair];
  // Unsigned subtraction stays right when the millisecond counter wraps: a start of 4294967290 and
  // a now of 10 give 16.
  const DWORD spent = nowMs - m_dwTurnStart;
  return spent >= m_dwClock[chair] ? 0 : m_dwClock[chair] - spent;
}

tagGamePlayScene CTableReferee::PlayScene(DWORD nowMs) const {
  tagGamePlayScene scene{};
  scene.wTableID = m_wTableId;
  scene.GameRuleInfo = m_Rule;
  std::memcpy(scene.szDescription, m_Rule.szDescription, sizeof scene.szDescription);
  scene.wBlackUser = m_Rule.wBlackChair;
  for (WORD chair = 0; chair < CHAIR_COUNT; ++chair) {
    scene.dwUserClock[chair] = TimeLeft(chair, nowMs);
    scene.cbClockStage[chair] = m_cbStage[chair];
    scene.wUserSteps[chair] = m_wSteps[chair];
    scene.cbOpeningState[chair] = m_cbOpeningState[chair];
    scene.cbCanSwap[chair] = chair == m_wCurrent && SwapAllowed() ? 1 : 0;
  }
  // The requests waiting for an answer, as the asker's bits.
  if (m_wDrawAsker < CHAIR_COUNT) scene.wRequestFlags[m_wDrawAsker] |= 0x01;
  if (m_wUndoAsker < CHAIR_COUNT) scene.wRequestFlags[m_wUndoAsker] |= 0x02;
  if (m_wCancelAsker < CHAIR_COUNT) scene.wRequestFlags[m_wCancelAsker] |= 0x04;
  scene.cbUndoStep = m_cbUndoTo;
  scene.cbAlternativeCount = m_cbAlternativeCount;
  scene.cbAlternativeAnnounced = HasOpening() ? 1 : 0;
  scene.wCurrentUser = m_wCurrent;
  scene.cbGameStatus = m_bPlaying ? GAME_STATUS_PLAYING : GAME_STATUS_REVIEW;
  scene.cbPanelKind = PANEL_KIND_COLOURS;
  // A zeroed entry would name chair 0, so unused steps are set to NO_CHAIR.
  for (std::size_t step = 0; step < sizeof scene.wOpeningStepChair / sizeof(WORD); ++step)
    scene.wOpeningStepChair[step] = NO_CHAIR;
  return scene;
}

void CTableReferee::PassTurn(WORD next, DWORD nowMs) {
  if (ClocksRun() && m_wCurrent < CHAIR_COUNT) {
    const WORD mover = m_wCurrent;
    // Settled before the turn and its start change below, since TimeLeft reads both.
    m_dwClock[mover] = TimeLeft(mover, nowMs);
    if (m_Rule.cbTimeMode == TIME_MODE_INCREMENT) m_dwClock[mover] += DWORD(m_Rule.wAddSeconds) * 1000;
    // The order of the tests matters: a move in main time must not use up a period move, and a
    // count of 0 must not be decremented and wrap. With five moves to a period, the fifth brings
    // the count to 0 and refills clock and count; time left over is not carried on.
    if (m_Rule.cbTimeMode == TIME_MODE_BYOYOMI && m_cbStage[mover] == STAGE_PERIOD && m_wSteps[mover] > 0 &&
        --m_wSteps[mover] == 0) {
      // The moves of a period were made in time: a fresh period.
      m_dwClock[mover] = DWORD(m_Rule.wPeriodMinutes) * MINUTE_MS;
      m_wSteps[mover] = m_Rule.wPeriodMoves;
    }
  }
  m_wCurrent = next;
  m_dwTurnStart = m_dwLastMove = nowMs;
}

bool CTableReferee::OnCommand(WORD chair, WORD sub, const std::vector<BYTE>& data, DWORD nowMs) {
  // Someone who is not on a player's chair is ignored without ending anything, and the arrays
  // below are never indexed out of range.
  if (chair >= CHAIR_COUNT) return true;
  const bool empty = data.empty();
  switch (sub) {
    case SUB_C_PLACE_STONE: return OnPlaceStone(chair, data, nowMs);
    case SUB_C_ADD_TIME: return OnAddTime(chair, data, nowMs);
    case SUB_C_UNDO_REQ: return OnUndoRequest(chair, data);
    case SUB_C_UNDO_ANSWER: return OnUndoAnswer(chair, data, nowMs);
    case SUB_C_DRAW_ANSWER: return OnDrawAnswer(chair, data);
    case SUB_C_CANCEL_ANSWER: return OnCancelAnswer(chair, data);
    case SUB_C_TIME_OUT: return empty && OnTimeOut(chair, nowMs);
    case SUB_C_LECTURE_IDLE:
      if (empty) OnLectureIdle(nowMs);
      return empty;
    case SUB_C_RESIGN:
      if (empty && m_bPlaying) Forfeit(chair, END_RESIGN);
      return empty;
    case SUB_C_DRAW_REQ:
    case SUB_C_CANCEL_REQ: {
      if (!empty) return false;
      // Draw and cancel requests differ only in the slot that remembers the asker. While a slot is
      // taken, a further request of its kind is dropped, even from the other chair.
      WORD& asker = sub == SUB_C_DRAW_REQ ? m_wDrawAsker : m_wCancelAsker;
      if (m_bPlaying && asker == NO_CHAIR) {
        asker = chair;
        Send(sub == SUB_C_DRAW_REQ ? SUB_S_DRAW_REQ : SUB_S_CANCEL_REQ, CMD_S_RequestChair{m_wTableId, chair}, Other(chair));
      }
      return true;
    }
    case SUB_C_TWO_STONES:
    case SUB_C_THREE_STONES:
    case SUB_C_ALTERNATIVES:
    case SUB_C_CHOOSE_ALTERNATION:
    case SUB_C_STONE_AND_COUNT:
    case SUB_C_SWAP:
      return OnOpeningCommand(chair, sub, data, nowMs);
    case SUB_C_BYOYOMI_ENTERED:
      if (!empty) return false;
      // The service keeps the clocks: the player hears how they stand.
      if (m_bPlaying)
        Send(SUB_S_BYOYOMI_CHECK,
             CMD_S_ByoYomiCheck{m_wTableId, {TimeLeft(0, nowMs), TimeLeft(1, nowMs)}, {m_wSteps[0], m_wSteps[1]},
                                {m_cbStage[0], m_cbStage[1]}},
             chair);
      return true;
    default:
      // Commands of other game kinds and of review are not refereed.
      return true;
  }
}

bool CTableReferee::OnPlaceStone(WORD chair, const std::vector<BYTE>& data, DWORD nowMs) {
  CMD_C_PlaceStone request{};
  if (!ReadExact(data, request)) return false;
  // Between games the players lay stones freely on the table's position.
  if (!m_bPlaying) {
    if (!LayFreely(chair, Other(chair), request)) SendMoveList(chair);
    return true;
  }
  // The lecturer lays stones of either colour and keeps the turn; nothing
  // on the board ends a lecture.
  if (m_Rule.cbGameMode == GAME_MODE_LECTURE) {
    if (IsLecturer(chair) && LayFreely(chair, chair, request)) m_dwLastMove = nowMs;
    else SendMoveList(chair);
    return true;
  }
  const bool black = chair == m_Rule.wBlackChair;
  const BYTE colour = black ? STONE_BLACK : STONE_WHITE;
  const BYTE pass = black ? PASS_BLACK : PASS_WHITE;
  // A move that arrives after the clock ran out is refused even if OnTick has not yet ended the
  // game.
  const bool inTurn = chair == m_wCurrent && TimeLeft(chair, nowMs) > 0;
  // Catches a client whose board is behind or ahead: with 7 moves made, only number 8 is taken.
  const bool inStep = request.cbMoveNumber == m_Logic.GetTotalStepCount() + 1;
  BYTE number = 0;
  if (inTurn && inStep && request.cbKind == colour && MayPlaceOne(chair, request.cbX, request.cbY))
    number = m_Logic.PlaceStone(request.cbX, request.cbY, colour);
  else if (inTurn && inStep && request.cbKind == pass) number = m_Logic.Pass(black);
  if (number == 0) {
    // Out of turn, out of step or not a legal point: the mover gets the list.
    SendMoveList(chair);
    return true;
  }
  // A move answers every request still open.
  m_wUndoAsker = m_wDrawAsker = m_wCancelAsker = NO_CHAIR;
  const WORD next = Other(chair);
  // Comes before the message, which carries the clocks and period moves as they stand after this
  // move.
  PassTurn(next, nowMs);
  m_cbMovePhase = 1;
  UpdateOpeningStates();
  Send(SUB_S_PLACE_STONE, CMD_S_PlaceStone{{m_wTableId, chair, next, {m_dwClock[0], m_dwClock[1]}, {m_wSteps[0], m_wSteps[1]}},
                                           request.cbX, request.cbY, request.cbKind, number});
  // A pass lays no stone, so there is no new five or forbidden point to judge.
  if (request.cbKind != colour) return true;
  // The engine's verdict under the rule: with forbidden points Black wins
  // only by exactly five and loses on a forbidden point; under code 9 both
  // need exactly five; otherwise five or more wins.
  const int verdict = m_Logic.WinEstimate(m_Rule.cbRuleType);
  // A five of either colour is credited to the mover, and a forbidden point gives the game to the
  // opponent.
  if (verdict == CForbiddenPointFinder::RESULT_BLACK_FIVE || verdict == CForbiddenPointFinder::RESULT_WHITE_FIVE)
    Finish(chair, END_FIVE);
  else if (verdict == CForbiddenPointFinder::RESULT_FORBIDDEN)
    Finish(next, END_FORBIDDEN);
  return true;
}

// Takes a stone or pass of either colour, whoever the placer is, and leaves clocks and turn alone;
// next only names a chair in the message. On false the board is as it was and the caller decides
// whether to send the move list.
bool CTableReferee::LayFreely(WORD placer, WORD next, const CMD_C_PlaceStone& request) {
  if (request.cbMoveNumber != m_Logic.GetTotalStepCount() + 1) return false;
  const BYTE kind = request.cbKind;
  const BYTE number = kind == STONE_BLACK || kind == STONE_WHITE ? m_Logic.PlaceStone(request.cbX, request.cbY, kind)
                      : kind == PASS_BLACK || kind == PASS_WHITE ? m_Logic.Pass(kind == PASS_BLACK)
                                                                 : 0;
  if (number == 0) return false;
  Send(SUB_S_PLACE_STONE, CMD_S_PlaceStone{{m_wTableId, placer, next, {m_dwClock[0], m_dwClock[1]}, {m_wSteps[0], m_wSteps[1]}},
                                           request.cbX, request.cbY, kind, number});
  return true;
}

void CTableReferee::AppendMoveList(std::vector<BYTE>& bytes) const {
  // Three bytes a move, in the order played: x, y and kind.
  for (int i = 0; i < MoveCount(); ++i) {
    const tagStoneInfo& stone = m_Logic.m_ChessManualArray.GetAt(i);
    bytes.insert(bytes.end(), {stone.x, stone.y, stone.kind});
  }
}

void CTableReferee::SendMoveList(WORD chair) {
  // The table number goes low byte first: table 258 becomes 2, 1.
  std::vector<BYTE> list{BYTE(m_wTableId), BYTE(m_wTableId >> 8)};
  AppendMoveList(list);
  m_Outgoing.push_back({SUB_S_CHESS_MANUAL, list, chair});
}

bool CTableReferee::OnAddTime(WORD chair, const std::vector<BYTE>& data, DWORD nowMs) {
  if (data.size() != 1) return false;
  const BYTE minutes = data[0];
  if (!m_bPlaying || !ClocksRun() || minutes == 0 || minutes > MAX_ADDED_MINUTES) return true;
  const WORD receiver = Other(chair);
  // The running clock is settled first, so that the added time counts whole.
  if (receiver == m_wCurrent) {
    // Example: with 30000 stored and 40000 spent, adding a minute to the stored value would leave
    // 50000; settling to 0 first leaves the full 60000.
    m_dwClock[receiver] = TimeLeft(receiver, nowMs);
    m_dwTurnStart = nowMs;
  }
  m_dwClock[receiver] += DWORD(minutes) * MINUTE_MS;
  Send(SUB_S_ADD_TIME, CMD_S_AddTime{m_wTableId, {TimeLeft(0, nowMs), TimeLeft(1, nowMs)}, chair, receiver, minutes});
  return true;
}

bool CTableReferee::OnUndoRequest(WORD chair, const std::vector<BYTE>& data) {
  if (data.size() != 1) return false;
  // The number of moves to keep, not to remove: 5 with 8 on the board asks for three back.
  const BYTE backTo = data[0];
  // The opening is never taken back.
  const BYTE firstFree = HasOpening() ? BYTE(m_cbOpeningMoves + 1) : 0;
  if (!m_bPlaying || m_wUndoAsker != NO_CHAIR || backTo >= m_Logic.GetTotalStepCount() || backTo < firstFree) return true;
  // Only undos that were carried out count, as the number is raised in OnUndoAnswer. The failure
  // code 1 here stands for the used-up limit, 2 there for the opponent's refusal.
  if ((m_Rule.dwRuleFlags & RULE_FLAG_UNDO_LIMIT) != 0 && m_cbUndoCount[chair] >= UNDO_LIMIT) {
    Send(SUB_S_UNDO_FAILED, CMD_S_UndoFailed{m_wTableId, 1}, chair);
    return true;
  }
  m_wUndoAsker = chair;
  m_cbUndoTo = backTo;
  // A lecturer's own window answers his request.
  Send(SUB_S_UNDO_REQ, CMD_S_UndoReq{m_wTableId, chair, backTo}, IsLecturer(chair) ? chair : Other(chair));
  return true;
}

bool CTableReferee::OnUndoAnswer(WORD chair, const std::vector<BYTE>& data, DWORD nowMs) {
  CMD_C_UndoAnswer answer{};
  if (!ReadExact(data, answer)) return false;
  // Between games, and in a lecture for its lecturer, a yes steps back
  // without an opponent's word.
  if (!m_bPlaying || IsLecturer(chair)) {
    m_wUndoAsker = NO_CHAIR;
    if (answer.cbAgree != 0) TakeBack(answer.cbMoveNumber, chair, nowMs);
    return true;
  }
  // The answer must repeat the requested move number, so a late answer to an earlier request
  // cannot grant a different one. The asker cannot answer himself.
  if (m_wUndoAsker == NO_CHAIR || chair == m_wUndoAsker || answer.cbMoveNumber != m_cbUndoTo) return true;
  const WORD asker = m_wUndoAsker;
  m_wUndoAsker = NO_CHAIR;
  if (answer.cbAgree == 0) {
    Send(SUB_S_UNDO_FAILED, CMD_S_UndoFailed{m_wTableId, 2}, asker);
    return true;
  }
  if (TakeBack(m_cbUndoTo, asker, nowMs)) ++m_cbUndoCount[asker];
  return true;
}

bool CTableReferee::TakeBack(BYTE moveNumber, WORD asker, DWORD nowMs) {
  // At least one move must go, which also keeps the subtraction below from wrapping. From 8 moves
  // back to 5 the steps are 3, and as 5 is odd, White makes move 6.
  if (moveNumber >= m_Logic.GetTotalStepCount()) return false;
  const WORD steps = WORD(m_Logic.GetTotalStepCount() - moveNumber);
  if (!m_Logic.Undo(steps)) return false;
  // Black makes the odd moves: the next one is move m + 1. A lecturer
  // keeps the turn.
  const WORD next = IsLecturer(asker)        ? asker
                    : moveNumber % 2 == 0 ? m_Rule.wBlackChair
                                          : Other(m_Rule.wBlackChair);
  if (m_bPlaying) {
    // Time already spent is charged to the chair whose turn it was; neither the clocks nor the
    // period moves go back to their earlier values.
    if (m_wCurrent < CHAIR_COUNT) m_dwClock[m_wCurrent] = TimeLeft(m_wCurrent, nowMs);
    m_wCurrent = next;
    m_dwTurnStart = m_dwLastMove = nowMs;
  }
  Send(SUB_S_UNDO_RESULT, CMD_S_UndoResult{m_wTableId, {m_dwClock[0], m_dwClock[1]}, 0, asker, next, steps});
  return true;
}

// The lecturer sits on Black's chair, and only while a lecture is running; afterwards this is
// false for everyone.
bool CTableReferee::IsLecturer(WORD chair) const {
  return m_bPlaying && m_Rule.cbGameMode == GAME_MODE_LECTURE && chair == m_Rule.wBlackChair;
}

bool CTableReferee::OnDrawAnswer(WORD chair, const std::vector<BYTE>& data) {
  if (data.size() != 1) return false;
  if (!m_bPlaying || m_wDrawAsker == NO_CHAIR || chair == m_wDrawAsker) return true;
  const WORD asker = m_wDrawAsker;
  m_wDrawAsker = NO_CHAIR;
  // Any value but 0 is a yes. A refusal frees the slot, so a new request can follow.
  if (data[0] != 0) Finish(NO_CHAIR, END_DRAW);
  else Send(SUB_S_DRAW_ANSWER, m_wTableId, asker);
  return true;
}

bool CTableReferee::OnCancelAnswer(WORD chair, const std::vector<BYTE>& data) {
  if (data.size() != 1) return false;
  // A lecturer ends his lecture without having asked. This comes before the general test, which
  // would drop an answer when no request is open.
  if (m_wCancelAsker == NO_CHAIR && IsLecturer(chair)) {
    if (data[0] != 0) Finish(NO_CHAIR, 0, true);
    return true;
  }
  if (!m_bPlaying || m_wCancelAsker == NO_CHAIR || chair == m_wCancelAsker) return true;
  const WORD asker = m_wCancelAsker;
  m_wCancelAsker = NO_CHAIR;
  if (data[0] != 0) Finish(NO_CHAIR, 0, true);
  else Send(SUB_S_CANCEL_ANSWER, m_wTableId, asker);
  return true;
}

bool CTableReferee::OnTimeOut(WORD chair, DWORD nowMs) {
  if (!m_bPlaying || !ClocksRun()) return true;
  // A claim within the grace moves the turn start back by the whole stored clock, which makes
  // TimeLeft 0, and OnTick then opens a period or ends the game. Any other claim is answered with
  // the clocks as kept here.
  if (chair == m_wCurrent && TimeLeft(chair, nowMs) <= TIME_OUT_GRACE_MS) {
    // The client's clock ran ahead of ours by less than the grace.
    m_dwTurnStart = nowMs - m_dwClock[chair];
    OnTick(nowMs);
  } else {
    Send(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{m_wTableId, {TimeLeft(0, nowMs), TimeLeft(1, nowMs)}}, chair);
  }
  return true;
}

// Measures from the last stone or undo and adds the grace, so a claim that comes slightly early
// still counts. A claim that is too early gets no answer.
void CTableReferee::OnLectureIdle(DWORD nowMs) {
  // The client repeats the claim every second until it holds.
  if (m_bPlaying && m_Rule.cbGameMode == GAME_MODE_LECTURE && nowMs - m_dwLastMove + TIME_OUT_GRACE_MS >= LECTURE_IDLE_MS)
    Finish(NO_CHAIR, END_SYSTEM, true);
}

void CTableReferee::OnTick(DWORD nowMs) {
  if (!m_bPlaying || !ClocksRun() || m_wCurrent >= CHAIR_COUNT || TimeLeft(m_wCurrent, nowMs) > 0) return;
  const WORD mover = m_wCurrent;
  // Main time can run out only once: the stage changes here, so a second expiry falls through and
  // loses. With one period minute and five period moves, the player now has 60000 ms for five
  // moves. Without period minutes, the end of main time loses at once.
  if (m_Rule.cbTimeMode == TIME_MODE_BYOYOMI && m_cbStage[mover] == STAGE_MAIN && m_Rule.wPeriodMinutes > 0) {
    m_cbStage[mover] = STAGE_PERIOD;
    m_dwClock[mover] = DWORD(m_Rule.wPeriodMinutes) * MINUTE_MS;
    m_wSteps[mover] = m_Rule.wPeriodMoves;
    m_dwTurnStart = nowMs;
    Send(SUB_S_BYOYOMI_CHECK, CMD_S_ByoYomiCheck{m_wTableId, {m_dwClock[0], m_dwClock[1]}, {m_wSteps[0], m_wSteps[1]},
                                                 {m_cbStage[0], m_cbStage[1]}});
    return;
  }
  // Once play has stopped, TimeLeft returns the stored value, which would otherwise still show the
  // time the turn began with.
  m_dwClock[mover] = 0;
  Finish(Other(mover), END_TIME_OUT);
}

// Used for a resignation and for any reason the caller gives; the other chair wins, except in a
// lecture, which ends cancelled.
void CTableReferee::Forfeit(WORD chair, BYTE reason) {
  if (!m_bPlaying || chair >= CHAIR_COUNT) return;
  // A lecture has no opponent to win it: it ends for nobody.
  if (m_Rule.cbGameMode == GAME_MODE_LECTURE) Finish(NO_CHAIR, reason, true);
  else Finish(Other(chair), reason);
}

void CTableReferee::Abandon() {
  if (m_bPlaying) Finish(NO_CHAIR, END_SYSTEM);
}

// Differs from Abandon only in marking the outcome as cancelled.
void CTableReferee::Dismiss() {
  if (m_bPlaying) Finish(NO_CHAIR, END_SYSTEM, true);
}

// A winner outside the two chairs, such as NO_CHAIR, declares a draw.
void CTableReferee::Declare(WORD winner) {
  if (!m_bPlaying) return;
  if (winner < CHAIR_COUNT) Finish(winner, END_SYSTEM);
  else Finish(NO_CHAIR, END_DRAW);
}

void CTableReferee::SetDescription(const std::u16string& description) {
  // PlayScene copies the text from the rule, so the next scene carries the change; the next Start
  // replaces it with that game's rule.
  SET_RECORD_TEXT(m_Rule, szDescription, description);
}

bool CTableReferee::PositionOpenTo(WORD chair) const { return !m_bPlaying || IsLecturer(chair); }

// A running lecture does not count as holding the position, so marks and loaded records stay
// possible during it.
bool CTableReferee::GameHoldsPosition() const { return m_bPlaying && m_Rule.cbGameMode != GAME_MODE_LECTURE; }

bool CTableReferee::MarkLetter(BYTE x, BYTE y, BYTE letter) {
  if (GameHoldsPosition() || x >= RENJU_BOARD_SIZE || y >= RENJU_BOARD_SIZE ||
      (letter != 0 && (letter < 'A' || letter > 'Z')))
    return false;
  // A stone keeps its point; clearing needs a mark there.
  const BYTE there = m_Logic.m_cbChessBoard[x][y];
  // Stones and letters share one board array, where a value from 1 to 64 is taken as a stone. A
  // 'B' may therefore replace an 'A', but no letter covers a stone.
  if ((there != 0 && there < 'A') || (letter == 0 && there == 0)) return false;
  m_Logic.SetFlag(x, y, letter);
  return true;
}

bool CTableReferee::LoadRecord(const std::vector<tagStoneInfo>& moves) {
  if (GameHoldsPosition()) return false;
  // Kept because replay empties the board before it knows whether the new list can be played.
  std::vector<tagStoneInfo> before;
  for (int i = 0; i < MoveCount(); ++i) before.push_back(m_Logic.m_ChessManualArray.GetAt(i));
  auto replay = [this](const std::vector<tagStoneInfo>& list) {
    m_Logic.InitGameLogic();
    for (const tagStoneInfo& move : list) {
      // Kinds 1 and 2 are stones, 3 and 4 are passes with 3 as Black's, and kinds from 'A' up are
      // marks, of which MarkLetter refuses those past 'Z'. Any other kind fails the whole record.
      const bool placed = move.kind == 1 || move.kind == 2   ? m_Logic.PlaceStone(move.x, move.y, move.kind) != 0
                          : move.kind == 3 || move.kind == 4 ? m_Logic.Pass(move.kind == 3) != 0
                                                             : move.kind >= 'A' && MarkLetter(move.x, move.y, move.kind);
      if (!placed) return false;
    }
    return true;
  };
  if (replay(moves)) return true;
  // Plays the saved list again, so a refused record does not leave a half-filled board.
  replay(before);
  return false;
}

// Call only while the game is running, as a second call would replace an outcome not yet
// collected. No message goes out from here; the outcome waits for TakeOutcome, and with no current
// chair every clock stands still.
void CTableReferee::Finish(WORD winner, BYTE reason, bool cancelled) {
  m_bPlaying = false;
  m_wCurrent = NO_CHAIR;
  m_Outcome = tagOutcome{winner, reason, cancelled};
}

std::vector<CTableReferee::tagOutgoing> CTableReferee::TakeOutgoing() {
  std::vector<tagOutgoing> taken;
  // The swap leaves the queue empty, so each message is handed over once.
  taken.swap(m_Outgoing);
  return taken;
}

std::optional<CTableReferee::tagOutcome> CTableReferee::TakeOutcome() {
  std::optional<tagOutcome> taken;
  // Empty unless a game has ended since the last call, so one ending is reported once.
  taken.swap(m_Outcome);
  return taken;
}
