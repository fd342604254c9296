/*
 * Maps a message number to the engine part that handles it, using two constant tables. A caller
 * looks up a route by number, checks it for null, and calls its handler with the CGameEngineParts
 * object and the message's arguments. The handler is an instance of the Game or Engine template,
 * which picks the part out of that object and calls the member function on it. Server sub-commands
 * and engine messages have separate tables because their numbers and their handler signatures
 * differ. Nothing here keeps state, so a route can serve different parts objects.
 */
#include "game/GameEngineDispatch.h"

#include <algorithm>
#include <iterator>

#include "game/CGameEngineParts.h"
#include "game/GameEngineIds.h"

namespace {

// Turns a member function of one part into a plain function. Part and Handler are template
// arguments, so each pair gives its own function, yet all share one signature and fit the handler
// pointer of tagGameMessageRoute. A Part that does not have the Handler fails to compile. The data
// and its size pass through unchanged, so a handler receives the packet as it was given to the
// route, and its bool goes back to the caller.
template <auto Part, auto Handler>
bool Game(CGameEngineParts& parts, const void* data, WORD size) {
  return ((parts.*Part).*Handler)(data, size);
}

// The same adapter for engine messages: wParam and lParam go to the part's member function and its
// LRESULT comes back.
template <auto Part, auto Handler>
LRESULT Engine(CGameEngineParts& parts, WPARAM wParam, LPARAM lParam) {
  return ((parts.*Part).*Handler)(wParam, lParam);
}

using P = CGameEngineParts;

// One row for each server sub-command. To handle another, add a row naming the data member of
// CGameEngineParts and a member function taking (const void*, WORD). The lookup stops at the first
// match, so a second row with the same number would never be reached.
constexpr tagGameMessageRoute kGameMessages[] = {
    {SUB_S_TABLE_PASSWORD, &Game<&P::m_TableMessages, &CGameTableMessages::OnSubUserTablePassword>},
    {SUB_S_GAME_DESCRIPTION, &Game<&P::m_TableMessages, &CGameTableMessages::OnSubUserGameDescription>},
    {SUB_S_GAME_START, &Game<&P::m_TableMessages, &CGameTableMessages::OnSubGameStart>},
    {SUB_S_PLACE_STONE, &Game<&P::m_StoneMessages, &CGameStoneMessages::OnSubPlaceStone>},
    {SUB_S_CONTINUE_2_STONES, &Game<&P::m_OpeningMessages, &CGameOpeningMessages::OnSubContinue2Stones>},
    {SUB_S_CONTINUE_3_STONES, &Game<&P::m_OpeningMessages, &CGameOpeningMessages::OnSubContinue3Stones>},
    {SUB_S_ALTERNATIVE_STONES, &Game<&P::m_OpeningMessages, &CGameOpeningMessages::OnSubAlternativeStones>},
    {SUB_S_CHOOSE_ALTERNATION, &Game<&P::m_OpeningMessages, &CGameOpeningMessages::OnSubChooseAlternation>},
    {SUB_S_STONE_AND_ALTERNATION_COUNT,
     &Game<&P::m_OpeningMessages, &CGameOpeningMessages::OnSubPlaceStoneAndAlternationCount>},
    {SUB_S_SET_BOARD_FLAG, &Game<&P::m_StoneMessages, &CGameStoneMessages::OnSubSetBoardFlag>},
    {SUB_S_ADD_TIME, &Game<&P::m_Clocks, &CGameClocks::OnSubAddTime>},
    {SUB_S_UNDO_REQ, &Game<&P::m_Requests, &CGameRequests::OnSubUndoReq>},
    {SUB_S_UNDO_FAILED, &Game<&P::m_Requests, &CGameRequests::OnSubUndoFaile>},
    {SUB_S_UNDO_RESULT, &Game<&P::m_Requests, &CGameRequests::OnSubUndoResult>},
    {SUB_S_DRAW_REQ, &Game<&P::m_Requests, &CGameRequests::OnSubDrawReq>},
    {SUB_S_DRAW_ANSWER, &Game<&P::m_Requests, &CGameRequests::OnSubDrawAnser>},
    {SUB_S_SWAP, &Game<&P::m_OpeningMessages, &CGameOpeningMessages::OnSubSwap>},
    {SUB_S_GAME_END, &Game<&P::m_EndMessages, &CGameEndMessages::OnSubGameEnd>},
    {SUB_S_CHESS_MANUAL, &Game<&P::m_StoneMessages, &CGameStoneMessages::OnSubChessManual>},
    {SUB_S_CANCEL_REQ, &Game<&P::m_Requests, &CGameRequests::OnSubCancelReq>},
    {SUB_S_CANCEL_ANSWER, &Game<&P::m_Requests, &CGameRequests::OnSubCancelAnser>},
    {SUB_S_GAME_CANCEL, &Game<&P::m_EndMessages, &CGameEndMessages::OnSubGameCancel>},
    {SUB_S_RULE_REQUEST, &Game<&P::m_TableMessages, &CGameTableMessages::OnSubRuleRequest>},
    {SUB_S_GAME_TIME_CHECK, &Game<&P::m_Clocks, &CGameClocks::OnSubGameTimeCheck>},
    {SUB_S_BYOYOMI_CHECK, &Game<&P::m_Clocks, &CGameClocks::OnSubByoYomiCheck>},
    {SUB_S_REFRESH_CHESS_MANUAL, &Game<&P::m_StoneMessages, &CGameStoneMessages::OnSubRefreshChessManual>},
    {SUB_S_BET_START_1, &Game<&P::m_Bets, &CGameBetDesk::OnSubBetStart1>},
    {SUB_S_BET_START_2, &Game<&P::m_Bets, &CGameBetDesk::OnSubBetStart2>},
    {SUB_S_BET_PAUSE, &Game<&P::m_Bets, &CGameBetDesk::OnSubBetPause>},
    {SUB_S_BET_DISMISS, &Game<&P::m_Bets, &CGameBetDesk::OnSubBetDismiss>},
    {SUB_S_BET_END, &Game<&P::m_Bets, &CGameBetDesk::OnSubBetEnd>},
    {SUB_S_BET_USER_LIST, &Game<&P::m_Bets, &CGameBetDesk::OnSubBetUserList>},
    {SUB_S_USER_BET, &Game<&P::m_Bets, &CGameBetDesk::OnSubUserBet>},
};

// One row for each engine message, whether it comes from a button, the board or a dialog. The ids
// are distinct, so the order of the rows has no effect. For example, IDM_UNDO (0x46B) finds the
// row whose handler calls OnUndo on m_Requests, while the answer to an undo request has its own
// id, IDM_UNDO_ANSWER (0x497), and reaches OnUndoAnswer on the same part.
constexpr tagEngineMessageRoute kEngineMessages[] = {
    {IDM_START, &Engine<&P::m_Commands, &CGameCommands::OnStart>},
    {IDM_CANCEL, &Engine<&P::m_Requests, &CGameRequests::OnCancel>},
    {IDM_SWAP, &Engine<&P::m_Commands, &CGameCommands::OnSwap>},
    {IDM_SUBMIT, &Engine<&P::m_Commands, &CGameCommands::OnSubmit>},
    {IDM_PASS, &Engine<&P::m_Commands, &CGameCommands::OnPass>},
    {IDM_DRAW, &Engine<&P::m_Requests, &CGameRequests::OnDraw>},
    {IDM_RESIGN, &Engine<&P::m_Requests, &CGameRequests::OnResign>},
    {IDM_UNDO, &Engine<&P::m_Requests, &CGameRequests::OnUndo>},
    {IDM_ADD_TIME, &Engine<&P::m_Clocks, &CGameClocks::OnAddTime>},
    {IDM_SETTING, &Engine<&P::m_Commands, &CGameCommands::OnSetting>},
    {IDM_ANALYSE, &Engine<&P::m_Viewer, &CGameMoveViewer::OnAnalyse>},
    {IDM_SAVE_MANUAL, &Engine<&P::m_RecordFiles, &CGameRecordFiles::OnSaveManualFile>},
    {IDM_BLACK_MODE, &Engine<&P::m_BoardInput, &CGameBoardInput::OnBlackMode>},
    {IDM_WHITE_MODE, &Engine<&P::m_BoardInput, &CGameBoardInput::OnWhiteMode>},
    {IDM_BLACK_WHITE_MODE, &Engine<&P::m_BoardInput, &CGameBoardInput::OnBlackWhiteMode>},
    {IDM_FLAG_MODE, &Engine<&P::m_BoardInput, &CGameBoardInput::OnFlagMode>},
    {IDM_CLEAR_ALL, &Engine<&P::m_BoardInput, &CGameBoardInput::OnClearAll>},
    {IDM_OPEN_MANUAL, &Engine<&P::m_RecordFiles, &CGameRecordFiles::OnOpenManualFile>},
    {IDM_VIEW_FIRST, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewFirst>},
    {IDM_VIEW_LAST, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewLast>},
    {IDM_VIEW_PREVIOUS_FAST, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewPreviousFast>},
    {IDM_VIEW_PREVIOUS, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewPrevious>},
    {IDM_VIEW_NEXT, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewNext>},
    {IDM_VIEW_NEXT_FAST, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewNextFast>},
    {IDM_VIEW_GOTO, &Engine<&P::m_Viewer, &CGameMoveViewer::OnViewGoTo>},
    {IDM_MANAGER_EDIT, &Engine<&P::m_OperatorCommands, &CGameOperatorCommands::OnViewManagerEditMode>},
    {IDM_MANAGER_OPERATION, &Engine<&P::m_OperatorCommands, &CGameOperatorCommands::OnViewManagerOperation>},
    {IDM_UNDO_ANSWER, &Engine<&P::m_Requests, &CGameRequests::OnUndoAnswer>},
    {IDM_DRAW_ANSWER, &Engine<&P::m_Requests, &CGameRequests::OnDrawAnswer>},
    {IDM_CANCEL_ANSWER, &Engine<&P::m_Requests, &CGameRequests::OnCancelAnswer>},
    {WM_LHIT_CHESSBOARD, &Engine<&P::m_BoardInput, &CGameBoardInput::OnLHitChessBoard>},
    {WM_RHIT_CHESSBOARD, &Engine<&P::m_BoardInput, &CGameBoardInput::OnRHitChessBoard>},
    {WM_RDOUBLEHIT_CHESSBOARD, &Engine<&P::m_BoardInput, &CGameBoardInput::OnRDoubleHitChessBoard>},
    {WM_GAME_RULE_AGREE, &Engine<&P::m_Commands, &CGameCommands::OnGameRuleAgree>},
    {WM_GAME_RULE_REFUSE, &Engine<&P::m_Commands, &CGameCommands::OnGameRuleRefuse>},
    {WM_APPLY_RATED_GAME, &Engine<&P::m_Commands, &CGameCommands::OnApplyRatedGame>},
};

}  // namespace

// Searches the table from the front. The result points into the constant table, so it stays valid
// for the whole run and the caller must not free it.
const tagGameMessageRoute* FindGameMessageRoute(WORD sub) {
  const auto route = std::find_if(std::begin(kGameMessages), std::end(kGameMessages),
                                  [sub](const tagGameMessageRoute& r) { return r.sub == sub; });
  // The end position is one past the last row and must not be read, so a miss becomes null.
  return route == std::end(kGameMessages) ? nullptr : route;
}

// Works as FindGameMessageRoute does, on the engine table. An id without a row, such as
// WM_CLOSE_GAME_FRAME, which is meant for the main window, gives null.
const tagEngineMessageRoute* FindEngineMessageRoute(UINT message) {
  const auto route = std::find_if(std::begin(kEngineMessages), std::end(kEngineMessages),
                                  [message](const tagEngineMessageRoute& r) { return r.message == message; });
  return route == std::end(kEngineMessages) ? nullptr : route;
}
