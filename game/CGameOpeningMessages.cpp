/*
 * Applies the server's opening messages to the table: groups of stones, the fifth-move
 * alternatives, the choice among them and a change of colours. Each handler resets the placed
 * count, stores the move phase and the next mover, and takes the clocks before it touches the
 * board. Stones are then drawn for everyone but the player who placed them. The status text and
 * the handover of the turn come last, as they depend on the mover stored earlier.
 */
#include "game/CGameOpeningMessages.h"

#include "game/CGameClientView.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"

using namespace GameEngine;

bool CGameOpeningMessages::OnSubContinue2Stones(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_Continue2Stones>(data);
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 2;
  m_Table.m_wCurrentUser = record.Head.wNextUser;
  // This continuation also changes the colours: a Black chair of 0 becomes 1, and 1 becomes 0. The
  // window is told at once so that it agrees with the table.
  m_Table.m_wBlackUser = static_cast<WORD>((m_Table.m_wBlackUser + 1) % 2);
  View().SetBlackUser(m_Table.m_wBlackUser);
  m_Clocks.TakeClocks(record.Head);
  // The placing player is left out, so his own window needs to hold these stones already; drawing
  // them here would enter them in the move list twice.
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    PlaceOnBoard(record.cbX[0], record.cbY[0], record.cbKind[0]);
    // The view follows the number of the second stone, so both appear in one repaint.
    Follow(PlaceOnBoard(record.cbX[1], record.cbY[1], record.cbKind[1]), true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  m_Rules.OpeningStatus();
  HandOverTurn();
  m_Rules.ApplySwapRule();
  return true;
}

bool CGameOpeningMessages::OnSubContinue3Stones(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_Continue3Stones>(data);
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 3;
  m_Table.m_wCurrentUser = record.Head.wNextUser;
  m_Clocks.TakeClocks(record.Head);
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  // Rule type 0 lets the opening side declare the number of alternatives, so it is read from the
  // record and announced. The other types have a fixed number: 2 for type 5, 1 for the rest.
  if (code == 0) {
    m_Table.m_cbAlternativeCount = record.cbAlternativeCount;
    SystemText(Format(u"(3) 开局方申明第五手棋的打点数目为%d个.", record.cbAlternativeCount));
  } else {
    m_Table.m_cbAlternativeCount = code == 5 ? 2 : 1;
  }
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    // The colours are fixed as black, white, black, whereas OnSubContinue2Stones reads them from
    // its record.
    PlaceOnBoard(record.cbX[0], record.cbY[0], STONE_BLACK);
    PlaceOnBoard(record.cbX[1], record.cbY[1], STONE_WHITE);
    Follow(PlaceOnBoard(record.cbX[2], record.cbY[2], STONE_BLACK), true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  m_Rules.OpeningStatus();
  HandOverTurn();
  m_Rules.ApplySwapRule();
  return true;
}

// The alternatives are candidates, not moves: they go to the alteration lists and the stone count
// stays as it was. A fifth stone enters the move list with OnSubChooseAlternation.
bool CGameOpeningMessages::OnSubAlternativeStones(const void* data, WORD size) {
  const auto head = ReadRecord<tagMoveHead>(data);
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 0;
  m_Table.m_wCurrentUser = head.wNextUser;
  m_Clocks.TakeClocks(head);
  if (IsLookonMode() || head.wPlaceUser != GetMeChairID()) {
    TakeAlterations(data, size, sizeof(tagMoveHead));
    // Step 5 is the view of four stones with their alternatives.
    Follow(5, true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  // The next mover now has to choose, which state 5 records. The test keeps NO_CHAIR from being
  // reduced to a chair and changing a player's state.
  if (m_Table.m_wCurrentUser != NO_CHAIR) m_Table.m_cbOpeningState[m_Table.m_wCurrentUser % 2] = 5;
  m_Rules.ContinuousStatusSystemString();
  HandOverTurn();
  m_Rules.ApplySwapRule();
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) {
    View().GetButtons().Enable(IDC_PASS, false);
    View().GetButtons().Enable(IDC_UNDO, true);
  } else {
    View().GetButtons().Enable(IDC_UNDO, IsMyTurn());
  }
  return true;
}

bool CGameOpeningMessages::OnSubChooseAlternation(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_ChooseAlternation>(data);
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 1;
  m_Table.m_wCurrentUser = record.Head.wNextUser;
  m_Clocks.TakeClocks(record.Head);
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    PlaceOnBoard(record.cbX5, record.cbY5, STONE_BLACK);
    // The chosen black fifth and White's sixth come in one record. Follow does not repaint because
    // the call below does so for every window, including that of the player who chose.
    Follow(PlaceOnBoard(record.cbX6, record.cbY6, STONE_WHITE), false);
  }
  Board().UpdateBoard();
  CSoundPlayer::Play(SOUND_STONE);
  m_Rules.OpeningStatus();
  HandOverTurn();
  m_Rules.ApplySwapRule();
  View().GetButtons().Enable(IDC_UNDO, false);
  return true;
}

bool CGameOpeningMessages::OnSubPlaceStoneAndAlternationCount(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_StoneAndAlternationCount>(data);
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 1;
  m_Table.m_wCurrentUser = record.Head.wNextUser;
  m_Clocks.TakeClocks(record.Head);
  const BYTE count = record.cbAlternativeCount;
  // Under rule type 1 the declared number must lie within 1 to 8, so 0 or 9 fails the message;
  // other rule types take the number as it comes.
  if (m_Table.m_GameRuleInfo.cbRuleType == 1 && (count == 0 || count > 8)) return false;
  m_Table.m_cbAlternativeCount = count;
  SystemText(Format(u"(4) 白棋方申明第五手棋的打点数目为%d个.", count));
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    Follow(PlaceOnBoard(record.cbX, record.cbY, STONE_WHITE), true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  m_Rules.OpeningStatus();
  HandOverTurn();
  // Undo is open to the player now on the move and closed to the opponent and to spectators.
  View().GetButtons().Enable(IDC_UNDO, IsPlayer() && IsMyTurn());
  m_Rules.ApplySwapRule();
  return true;
}

// No stone is placed here. The new Black chair is taken from the server instead of being worked
// out, so a repeated message leaves the same colours.
bool CGameOpeningMessages::OnSubSwap(const void* data, WORD) {
  const auto swap = ReadRecord<CMD_S_Swap>(data);
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 0;
  m_Table.m_wCurrentUser = swap.wNextUser;
  m_Table.m_wBlackUser = swap.wBlackUser;
  const DWORD clocks[2] = {swap.dwUserClock[0], swap.dwUserClock[1]};
  const WORD steps[2] = {swap.wUserSteps[0], swap.wUserSteps[1]};
  // This record has no move head, so clocks and step counts are passed as separate arrays, indexed
  // by chair.
  m_Clocks.TakeClocks(clocks, steps);
  SystemText(u"[ 黑方 ] 与 [ 白方 ] 交换了.");
  View().SetBlackUser(m_Table.m_wBlackUser);
  HandOverTurn();
  m_Rules.OpeningStatus();
  CSoundPlayer::Play(SOUND_STONE);
  return true;
}
