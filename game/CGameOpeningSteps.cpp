/*
 * Turns the player's clicks into opening steps and sends each finished step to the server as one
 * message. m_cbPlacedCount tells how much of the current step is laid: the click handlers count it
 * up, refuse clicks once the step is full, and send on the last one. Until then the stones or
 * alternatives exist only in the local table state and on the board, so UndoOpeningStep can take
 * them back without a message. Handlers that set m_wCurrentUser to NO_CHAIR close the turn until a
 * chair is set again.
 */
#include "game/CGameOpeningSteps.h"

#include "game/CGameClientView.h"
#include "game/CGameOpeningRules.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"

using namespace GameEngine;

// Preset of the count box under codes 0 and 4; it starts at 2 and each answer there replaces it.
int CGameOpeningSteps::ms_nAlterationRecord = 2;

// Returns the move number of the new stone, or 0 when nothing was placed, which the callers treat
// as a click to ignore. The colour follows from the stones on the board: an even count gives
// black, so after four stones the fifth is black and the sixth white.
BYTE CGameOpeningSteps::PlaceOpeningStone(BYTE x, BYTE y, bool sound) {
  // NOTE: a point that holds anything is refused, so that no step goes out
  // with a stone the server cannot place.
  if (!OnBoard(x, y) || m_Table.m_GameLogic.m_cbChessBoard[x][y] != STONE_EMPTY) return 0;
  const BYTE kind = MoveCount() % 2 == 1 ? STONE_WHITE : STONE_BLACK;
  m_Table.m_cbCurrentFlag = kind;
  const BYTE n = PlaceOnBoard(x, y, kind);
  if (n == 0) return 0;
  Follow(n, false);
  if (sound) CSoundPlayer::Play(SOUND_STONE);
  return n;
}

int CGameOpeningSteps::AskAlternativeCount(LPCTSTR prompt, UINT maximum, UINT preset) {
  const int answer = AskNumber(prompt, 1, maximum, preset, true);
  // NOTE: the dialog cannot be cancelled; a box closed otherwise keeps the
  // preset rather than sending a count out of range.
  return answer >= 1 && static_cast<UINT>(answer) <= maximum ? answer : static_cast<int>(preset);
}

void CGameOpeningSteps::OnClickThreeStones(BYTE x, BYTE y) {
  if (m_Table.m_cbPlacedCount >= 3 || !m_Rules.CanPlaceStone(MoveCount(), x, y)) return;
  if (PlaceOpeningStone(x, y, true) == 0) return;
  if (++m_Table.m_cbPlacedCount < 3) return;
  // The turn is closed and the select mode set to 0 before the count box opens, because the box's
  // message loop can handle other messages meanwhile.
  m_Table.m_wCurrentUser = NO_CHAIR;
  Board().SetSelectMode(0);
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  BYTE count = code == 5 ? 2 : 1;
  if (code == 0) {
    ms_nAlterationRecord = AskAlternativeCount(u"请申明第五手棋的打点数目.", 99, static_cast<UINT>(ms_nAlterationRecord));
    count = static_cast<BYTE>(ms_nAlterationRecord);
    // The box ran a nested loop: the step goes out only for the same game.
    if (m_Table.m_cbGameStatus != GS_PLAYING || MoveCount() != 3) return;
  }
  // Stored only after the check above, so a game that changed while the box was open keeps its own
  // count.
  m_Table.m_cbAlternativeCount = count;
  const CDArray<tagStoneInfo>& manual = m_Table.m_GameLogic.m_ChessManualArray;
  CMD_C_ThreeStones stones{};
  for (int i = 0; i < 3; ++i) {
    stones.cbX[i] = manual.GetAt(i).x;
    stones.cbY[i] = manual.GetAt(i).y;
  }
  stones.cbAlternativeCount = count;
  SendSocketData(SUB_C_THREE_STONES, &stones, sizeof(stones));
  View().GetButtons().Enable(IDC_SWAP, false);
  View().GetButtons().Enable(IDC_UNDO, false);
}

void CGameOpeningSteps::OnClickTwoStones(BYTE x, BYTE y) {
  if (m_Table.m_cbPlacedCount >= 2 || !m_Rules.CanPlaceStone(MoveCount(), x, y)) return;
  if (PlaceOpeningStone(x, y, true) == 0) return;
  CGameClientView& view = View();
  // Under codes 3, 9 and 10 a single stone can be the whole step, so the first one enables Submit;
  // the second sends the pair at once and Submit goes off again. Laying a stone also gives up the
  // swap.
  if (++m_Table.m_cbPlacedCount == 1) {
    if (IsOneOf(m_Table.m_GameRuleInfo.cbRuleType, {3, 9, 10})) view.GetButtons().Enable(IDC_SUBMIT, true);
    view.GetButtons().Enable(IDC_SWAP, false);
    return;
  }
  view.m_ChessBoard.SetSelectMode(0);
  const CDArray<tagStoneInfo>& manual = m_Table.m_GameLogic.m_ChessManualArray;
  // The pair is the end of the list, in the order laid: with five stones last is 4, and entries 3
  // and 4 go out.
  const int last = manual.m_nElementCount - 1;
  CMD_C_TwoStones stones{};
  for (int i = 0; i < 2; ++i) {
    const tagStoneInfo& stone = manual.GetAt(last - 1 + i);
    stones.cbX[i] = stone.x;
    stones.cbY[i] = stone.y;
    stones.cbKind[i] = stone.kind;
  }
  SendSocketData(SUB_C_TWO_STONES, &stones, sizeof(stones));
  view.GetButtons().Enable(IDC_SUBMIT, false);
}

void CGameOpeningSteps::OnClickAlternative(BYTE x, BYTE y) {
  // Points left from an earlier turn go at the first click, or they would count in the mirror test
  // and be sent along.
  if (m_Table.m_cbPlacedCount == 0) m_Table.m_AlterationArray.RemoveAll();
  if (m_Table.m_cbPlacedCount >= m_Table.m_cbAlternativeCount || m_Table.m_AlterationArray.m_nElementCount >= 99) return;
  if (!OnBoard(x, y) || m_Table.m_GameLogic.m_cbChessBoard[x][y] != STONE_EMPTY) return;
  // Alternatives are kept in their own array and not in the move list, so MoveCount() stays at 4,
  // as this test requires. A negative verdict is ignored silently; a mirror image gets a notice.
  const int verdict = m_Rules.CanPlaceAlterativeMove(m_Table.m_AlterationArray, x, y);
  if (verdict < 0) return;
  if (verdict == 0) {
    NoticeText(u"(4) 盘面上已经有棋形对称的打点了,请选择其他位置.");
    return;
  }
  CChessBoard& board = Board();
  m_Table.m_AlterationArray.Add(tagAlterationInfo{x, y});
  ++m_Table.m_cbPlacedCount;
  m_Table.m_GameLogic.SetAlterations(m_Table.m_AlterationArray);
  board.SetAlterations(m_Table.m_AlterationArray);
  board.SetChessFocus(x, y);
  Follow(5, true);
  View().GetButtons().Enable(IDC_SWAP, false);
  CSoundPlayer::Play(SOUND_STONE);
  if (m_Table.m_cbPlacedCount < m_Table.m_cbAlternativeCount) return;
  m_Table.m_wCurrentUser = NO_CHAIR;
  board.SetSelectMode(0);
  // The array goes out as it stands, without a count field; the size tells the number, so three
  // alternatives make three records.
  SendSocketData(SUB_C_ALTERNATIVES, m_Table.m_AlterationArray.m_pData,
                 static_cast<WORD>(m_Table.m_AlterationArray.m_nElementCount * sizeof(tagAlterationInfo)));
  View().GetButtons().Enable(IDC_UNDO, false);
}

// The step takes two clicks: the first must hit a shown alternative and places it as the fifth
// stone, the second places the sixth. Nothing is sent in between; the chosen point is kept for the
// message and for a step back. The alternatives are switched off between the clicks and on again
// after sending.
void CGameOpeningSteps::OnClickChooseAlternative(BYTE x, BYTE y) {
  CChessBoard& board = Board();
  if (m_Table.m_cbPlacedCount == 0) {
    const CDArray<tagAlterationInfo>* shown = m_Table.m_GameLogic.GetAlterations();
    bool hit = false;
    for (int i = 0; shown != nullptr && i < shown->m_nElementCount; ++i) hit = hit || (shown->GetAt(i).x == x && shown->GetAt(i).y == y);
    if (!hit || PlaceOpeningStone(x, y, false) == 0) return;
    m_Table.m_ChosenAlternative = tagAlterationInfo{x, y};
    board.ShowAlterations(false);
    Follow(5, false);
    m_Table.m_cbPlacedCount = 1;
    return;
  }
  if (m_Table.m_cbPlacedCount != 1 || PlaceOpeningStone(x, y, false) == 0) return;
  m_Table.m_cbPlacedCount = 2;
  Follow(6, false);
  board.SetSelectMode(0);
  m_Table.m_wCurrentUser = NO_CHAIR;
  const CMD_C_ChooseAlternation choice{m_Table.m_ChosenAlternative.x, m_Table.m_ChosenAlternative.y, x, y};
  SendSocketData(SUB_C_CHOOSE_ALTERNATION, &choice, sizeof(choice));
  View().GetButtons().Enable(IDC_SWAP, false);
  View().GetButtons().Enable(IDC_UNDO, false);
  board.ShowAlterations(true);
}

void CGameOpeningSteps::OnClickWhiteFourth(BYTE x, BYTE y) {
  if (m_Table.m_cbPlacedCount > 0 || !m_Rules.CanPlaceStone(MoveCount(), x, y)) return;
  if (PlaceOpeningStone(x, y, true) == 0) return;
  m_Table.m_cbPlacedCount = 1;
  m_Table.m_cbCurrentFlag = STONE_WHITE;
  Board().SetSelectMode(0);
  m_Table.m_wCurrentUser = NO_CHAIR;
  BYTE count = 1;
  if (m_Table.m_GameRuleInfo.cbRuleType == 4) {
    ms_nAlterationRecord = AskAlternativeCount(u"请申明第五手棋的打点数目.", 99, static_cast<UINT>(ms_nAlterationRecord));
    count = static_cast<BYTE>(ms_nAlterationRecord);
  } else if (m_Table.m_GameRuleInfo.cbRuleType == 1) {
    // This rule takes at most 8, while the shared record can hold up to 99, so the box gets its
    // own preset of 3 and the record stays unchanged.
    count = static_cast<BYTE>(AskAlternativeCount(u"请申明第五手棋的打点数目(不超过8个).", 8, 3));
  }
  // The game may have ended or restarted while the box was open, so the step goes out only in a
  // running game that still has four stones.
  if (m_Table.m_cbGameStatus != GS_PLAYING || MoveCount() != 4) return;
  m_Table.m_cbAlternativeCount = count;
  const CMD_C_StoneAndCount stone{x, y, count};
  SendSocketData(SUB_C_STONE_AND_COUNT, &stone, sizeof(stone));
  View().GetButtons().Enable(IDC_SWAP, false);
}

// Takes back the whole unfinished step, not one stone: with two of the three opening stones laid,
// both go. A state without a step to take back returns with nothing changed.
void CGameOpeningSteps::UndoOpeningStep() {
  const BYTE stones = MoveCount();
  if (stones > m_Table.m_cbOpeningMoves + 1 || !IsMyTurn()) return;
  CChessBoard& board = Board();
  const BYTE state = m_Table.m_cbOpeningState[GetMeChairID() % 2];
  // 5 is the view step that OnClickAlternative follows to; only the three-stone step goes back to
  // 0.
  BYTE shown = 5;
  if (state == 1) {
    // NOTE: Undo(0) would empty the whole list.
    if (m_Table.m_cbPlacedCount > 0) m_Table.m_GameLogic.Undo(m_Table.m_cbPlacedCount);
    m_Table.m_cbCurrentFlag = STONE_BLACK;
    board.SetChessBoard(m_Table.m_GameLogic.m_cbChessBoard, m_Table.m_GameLogic.m_cbMoveNumber);
    shown = 0;
  } else if (state == 4) {
    m_Table.m_AlterationArray.RemoveAll();
    m_Table.m_GameLogic.SetAlterations(m_Table.m_AlterationArray);
    // At count 1 only the chosen fifth stands on the board, so one stone is undone and the
    // alternatives are shown again for a new choice.
    board.SetAlterations(m_Table.m_AlterationArray);
  } else if (state == 5 && m_Table.m_cbPlacedCount == 1) {
    m_Table.m_GameLogic.Undo(1);
    board.SetChessBoard(m_Table.m_GameLogic.m_cbChessBoard, m_Table.m_GameLogic.m_cbMoveNumber);
    board.SetChessFocus(m_Table.m_ChosenAlternative.x, m_Table.m_ChosenAlternative.y);
    board.ShowAlterations(true);
  } else {
    return;
  }
  // Without this reset the click handlers would take the step as partly laid.
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbViewStep = shown;
  board.SetViewStep(shown);
  board.UpdateBoard();
}
