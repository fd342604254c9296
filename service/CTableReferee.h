#pragma once
// The referee of one table's game: it checks each game command of a player
// against the rules engine, the turn, the opening procedure of the rule
// (CTableRefereeOpening.cpp) and the clocks, and says what the table is to
// hear and how the game ends. It keeps the clocks itself (the
// time is given by the caller, in milliseconds), asks the opponent about
// undo, draw and cancel requests, and adds time on request. It holds no
// links: the room sends what TakeOutgoing gives.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "protocol/GameMessages.h"
#include "protocol/GameRuleInfo.h"
#include "rules/CGameLogic.h"

class CTableReferee {
public:
  static constexpr WORD NO_CHAIR = 0xFFFF;
  static constexpr WORD CHAIR_COUNT = 2;
  // A client's time-out is taken when the service's clock is this close.
  static constexpr DWORD TIME_OUT_GRACE_MS = 1500;
  static constexpr BYTE UNDO_LIMIT = 3;
  // A lecture ends when nothing was played or taken back for this long.
  static constexpr DWORD LECTURE_IDLE_MS = 1200000;

  // End reasons of the game end record.
  static constexpr BYTE END_SYSTEM = 0;
  static constexpr BYTE END_DRAW = 2;
  static constexpr BYTE END_FIVE = 3;
  static constexpr BYTE END_FORBIDDEN = 4;
  static constexpr BYTE END_TIME_OUT = 5;
  static constexpr BYTE END_RESIGN = 6;

  struct tagOutgoing {
    WORD sub = 0;
    std::vector<BYTE> data;
    // The chair that alone hears it; NO_CHAIR for the whole table.
    WORD chair = NO_CHAIR;
  };
  struct tagOutcome {
    // NO_CHAIR: nobody won (a draw, or a cancelled game).
    WORD winner = NO_CHAIR;
    BYTE reason = 0;
    bool cancelled = false;
  };

  CTableReferee(WORD tableId);

  void Start(const tagGameRuleInfo& rule, DWORD nowMs);
  bool IsPlaying() const { return m_bPlaying; }
  // One game command of the player on chair; false for a record of the
  // wrong size (the link is then dropped). Commands out of turn or out of
  // place change nothing.
  bool OnCommand(WORD chair, WORD sub, const std::vector<BYTE>& data, DWORD nowMs);
  // Runs the clocks: a period change or a time-out.
  void OnTick(DWORD nowMs);
  // A player left or resigned: the other one wins.
  void Forfeit(WORD chair, BYTE reason);
  // Ends the game with nobody winning (the service stops).
  void Abandon();
  // Cancels the game: it counts for nobody (an administrator's order).
  void Dismiss();
  // Ends the game with the result an operator gives: the winner's chair,
  // or NO_CHAIR for a draw.
  void Declare(WORD winner);
  // A published game's operator changes the description the game shows.
  void SetDescription(const std::u16string& description);
  // The position between games, which its players may go over, and that
  // of a lecture, which its lecturer changes: a letter mark ('A' to 'Z', 0
  // clears one), or the moves of an opened record. False, with the
  // position as it was, when refused or while another game runs.
  bool PositionOpenTo(WORD chair) const;
  bool MarkLetter(BYTE x, BYTE y, BYTE letter);
  bool LoadRecord(const std::vector<tagStoneInfo>& moves);

  std::vector<tagOutgoing> TakeOutgoing();
  std::optional<tagOutcome> TakeOutcome();

  // Entries of the move list: stones, passes and letter marks.
  int MoveCount() const { return m_Logic.m_ChessManualArray.m_nElementCount; }
  // Appends the move list as it travels: x, y and kind of each entry.
  void AppendMoveList(std::vector<BYTE>& bytes) const;
  const tagGameRuleInfo& Rule() const { return m_Rule; }
  WORD BlackChair() const { return m_Rule.wBlackChair; }
  WORD CurrentChair() const { return m_wCurrent; }
  // Time left of a chair now, in milliseconds.
  DWORD TimeLeft(WORD chair, DWORD nowMs) const;
  // The running game, or the one that ended on the position, as a
  // returning player's or a looker-on's window takes it up: the referee's
  // part of the playing scene, and the alternatives on offer.
  tagGamePlayScene PlayScene(DWORD nowMs) const;
  const std::vector<tagAlterationInfo>& Alternatives() const { return m_Alternatives; }

private:
  bool OnPlaceStone(WORD chair, const std::vector<BYTE>& data, DWORD nowMs);
  // A stone or a pass of any colour in step, outside the game's turns
  // (review, lecture); false when it does not go down.
  bool LayFreely(WORD placer, WORD next, const CMD_C_PlaceStone& request);
  // The move list to one chair, after a move it refused.
  void SendMoveList(WORD chair);
  bool OnAddTime(WORD chair, const std::vector<BYTE>& data, DWORD nowMs);
  bool OnUndoRequest(WORD chair, const std::vector<BYTE>& data);
  bool OnUndoAnswer(WORD chair, const std::vector<BYTE>& data, DWORD nowMs);
  // Takes the moves after moveNumber back for asker (during a game, a
  // lecture or between games); the next move is moveNumber + 1.
  bool TakeBack(BYTE moveNumber, WORD asker, DWORD nowMs);
  // The lecturer plays Black and steps back and ends the lecture himself,
  // with the answers to requests nobody made.
  bool IsLecturer(WORD chair) const;
  // A running game other than a lecture: its position is the game's alone.
  bool GameHoldsPosition() const;
  bool OnDrawAnswer(WORD chair, const std::vector<BYTE>& data);
  bool OnCancelAnswer(WORD chair, const std::vector<BYTE>& data);
  bool OnTimeOut(WORD chair, DWORD nowMs);
  // A lecture player says the lecture stood idle; the referee's own clock
  // decides.
  void OnLectureIdle(DWORD nowMs);
  // The opening procedure.
  bool HasOpening() const;
  BYTE StonesOnBoard() const;
  static BYTE StoneColour(BYTE index);
  void StartOpening();
  bool ZoneAllows(BYTE index, BYTE x, BYTE y) const;
  bool SwapAllowed() const;
  // Both chairs' opening states after a step, as the game window sets them.
  void UpdateOpeningStates();
  bool MayPlaceOne(WORD chair, BYTE x, BYTE y) const;
  bool IsOpeningTurn(WORD chair, BYTE state) const;
  tagMoveHead MoveHead(WORD placer) const;
  bool PlaceStones(const BYTE* xs, const BYTE* ys, const BYTE* colours, int count);
  bool OnOpeningCommand(WORD chair, WORD sub, const std::vector<BYTE>& data, DWORD nowMs);
  bool OnAlternatives(WORD chair, const std::vector<BYTE>& data, DWORD nowMs);
  bool OnChooseAlternative(WORD chair, const std::vector<BYTE>& data, DWORD nowMs);
  void EndOpeningStep(WORD placer, BYTE phase, DWORD nowMs);
  // Charges the mover's time and hands the turn to next.
  void PassTurn(WORD next, DWORD nowMs);
  bool ClocksRun() const;
  void Finish(WORD winner, BYTE reason, bool cancelled = false);
  template <class T>
  void Send(WORD sub, const T& record, WORD chair = NO_CHAIR) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    m_Outgoing.push_back({sub, std::vector<BYTE>(bytes, bytes + sizeof(T)), chair});
  }

  WORD m_wTableId;
  tagGameRuleInfo m_Rule{};
  CGameLogic m_Logic;
  bool m_bPlaying = false;
  WORD m_wCurrent = NO_CHAIR;
  DWORD m_dwClock[CHAIR_COUNT] = {0, 0};
  WORD m_wSteps[CHAIR_COUNT] = {0, 0};
  BYTE m_cbStage[CHAIR_COUNT] = {1, 1};
  DWORD m_dwTurnStart = 0;
  // When the last stone was played or taken back (or the game began).
  DWORD m_dwLastMove = 0;
  // Requests awaiting the opponent: the asking chair, or NO_CHAIR.
  WORD m_wUndoAsker = NO_CHAIR;
  BYTE m_cbUndoTo = 0;
  BYTE m_cbUndoCount[CHAIR_COUNT] = {0, 0};
  WORD m_wDrawAsker = NO_CHAIR;
  WORD m_wCancelAsker = NO_CHAIR;
  BYTE m_cbOpeningState[CHAIR_COUNT] = {3, 3};
  BYTE m_cbOpeningMoves = 5;
  BYTE m_cbMovePhase = 0;
  BYTE m_cbAlternativeCount = 1;
  std::vector<tagAlterationInfo> m_Alternatives;
  std::vector<tagOutgoing> m_Outgoing;
  std::optional<tagOutcome> m_Outcome;
};
