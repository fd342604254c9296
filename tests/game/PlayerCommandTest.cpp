// The player's commands: each engine message with the sub-command and
// payload it sends, its confirmation box or number dialog answered by
// script, and the board clicks outside the opening.

#include <gtest/gtest.h>

#include "GameTable.h"
#include "game/CDlgOperateGame.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/win32/ModalScript.h"

namespace {

using Payload = std::vector<BYTE>;

// Queues one dialog answer with a free choice of control and closing command. A null text is
// turned into an empty one, so the script entry is given a real string in either case.
void Answer(int control, const char16_t* typed, int command = IDOK) {
  ModalAnswer answer;
  answer.command = command;
  answer.typeInto = control;
  answer.text = typed ? typed : u"";
  PushModalAnswer(answer);
}

// Starts each test with an empty answer queue and checks at the end that every scripted answer was
// used, so a dialog that fails to open is noticed.
class PlayerCommand : public ::testing::Test {
protected:
  void SetUp() override { ClearModalAnswers(); }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
  }
  // A running game of rule code 7 (no opening), n stones on the board; the
  // chair to move is given.
  static void Play(GameTable& table, BYTE stones, WORD mover = 0, BYTE mode = GAME_MODE_PRACTICE, BYTE code = 7) {
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(mode, code, TIME_MODE_INCREMENT, 10))));
    for (BYTE i = 0; i < stones; ++i) {
      const WORD placer = i % 2;
      // Turns alternate until the last stone, whose message names the requested mover instead.
      // That lets a test give chair 0 the turn after seven stones, although chair 0 also placed
      // the seventh. With no stones the argument has no effect.
      const WORD next = i + 1 == stones ? mover : static_cast<WORD>((i + 1) % 2);
      // Stones arrive as server messages, black along row 2 and white along row 12, with x equal
      // to the index. For i = 3 that is white at (3,12) as step 4. Tests click outside these cells
      // when they want an empty one.
      ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(placer, next, i, static_cast<BYTE>(i % 2 ? 12 : 2),
                                                          BYTE(i % 2 ? STONE_WHITE : STONE_BLACK), BYTE(i + 1))));
    }
    // Drops whatever the start and the stones caused to be sent, so a test sees only the traffic
    // of its own commands.
    table.channel.sent.clear();
  }
};

TEST_F(PlayerCommand, EachCommandSendsItsSubCommandAndPayload) {
  struct Case {
    const char* name;
    UINT message;
    int box;                  // answer of the confirmation box; 0: no box expected
    const char16_t* number;   // typed into the number dialog; null: no dialog
    std::vector<WORD> subs;
    Payload payload;
  };
  // The pass carries step 7 because six stones are down, with zeros for the unused cell. For the
  // two answer commands the payload 1 is the agreement passed as WPARAM.
  const Case cases[] = {
      {"swap", IDM_SWAP, 0, nullptr, {SUB_C_SWAP}, {}},
      {"draw yes", IDM_DRAW, MESSAGE_BOX_ANSWER_YES, nullptr, {SUB_C_DRAW_REQ}, {}},
      {"draw no", IDM_DRAW, MESSAGE_BOX_ANSWER_NO, nullptr, {}, {}},
      {"resign yes", IDM_RESIGN, MESSAGE_BOX_ANSWER_YES, nullptr, {SUB_C_RESIGN}, {}},
      {"resign no", IDM_RESIGN, MESSAGE_BOX_ANSWER_NO, nullptr, {}, {}},
      {"cancel yes", IDM_CANCEL, MESSAGE_BOX_ANSWER_YES, nullptr, {SUB_C_CANCEL_REQ}, {}},
      {"add time", IDM_ADD_TIME, 0, u"7", {SUB_C_ADD_TIME}, {7}},
      {"add time preset", IDM_ADD_TIME, 0, u"", {SUB_C_ADD_TIME}, {5}},
      {"pass", IDM_PASS, 0, nullptr, {SUB_C_PLACE_STONE}, {0, 0, PASS_BLACK, 7}},
      {"draw answer", IDM_DRAW_ANSWER, 0, nullptr, {SUB_C_DRAW_ANSWER}, {1}},
      {"cancel answer", IDM_CANCEL_ANSWER, 0, nullptr, {SUB_C_CANCEL_ANSWER}, {1}},
  };
  for (const Case& c : cases) {
    GameTable table;
    Play(table, 6);
    table.boxAnswer = c.box;
    if (c.number) Answer(CDlgNumberEdit::IDC_NUMBER, c.number);
    // WPARAM 1 is given to every command, but it means agreement only for the draw and cancel
    // answers.
    table.Command(c.message, 1, 0);
    EXPECT_EQ(table.SentGameSubs(), c.subs) << c.name;
    // The guard keeps front() off an empty list; for a declined box the comparison above has
    // already shown that nothing went out.
    if (!c.subs.empty()) {
      EXPECT_EQ(table.SentPayload(c.subs.front()), c.payload) << c.name;
    }
    // The number of boxes is checked as well as the answer, so a command that suddenly asks, or
    // stops asking, fails even if its message is right.
    EXPECT_EQ(table.boxes.size(), c.box != 0 ? 1u : 0u) << c.name;
  }
}

TEST_F(PlayerCommand, ConfirmationTextsAndTheButtonsTheyDisable) {
  GameTable table;
  Play(table, 2);
  table.boxAnswer = MESSAGE_BOX_ANSWER_YES;
  // Both buttons are switched on first; otherwise finding them disabled at the end would prove
  // nothing about the commands.
  table.View().GetButtons().Enable(IDC_DRAW, true);
  table.View().GetButtons().Enable(IDC_CANCEL, true);
  table.Command(IDM_DRAW);
  table.Command(IDM_CANCEL);
  table.Command(IDM_RESIGN);
  EXPECT_EQ(table.boxes, (std::vector<CString>{CString(u"你确实要 [ 提出和棋 ] 吗？"), CString(u"你确实要 [ 请求取消本局 ] 吗？"),
                                               CString(u"你确实要 [ 认输 ] 吗？")}));
  EXPECT_FALSE(table.View().GetButtons().IsEnabled(IDC_DRAW));
  EXPECT_FALSE(table.View().GetButtons().IsEnabled(IDC_CANCEL));
  // After resigning, the board stops taking a selection.
  EXPECT_EQ(table.Board().GetSelectMode(), 0);
}

TEST_F(PlayerCommand, RequestsGoOutOnlyWhileAMoverIsKnown) {
  GameTable table;
  Play(table, 2);
  table.Click(5, 5);  // my move is out: no mover until the echo
  ASSERT_EQ(table.Engine().GetCurrentUser(), NO_CHAIR);
  table.channel.sent.clear();
  // Yes is prepared so that the silence can only come from the missing mover, not from a declined
  // box.
  table.boxAnswer = MESSAGE_BOX_ANSWER_YES;
  for (UINT message : {IDM_DRAW, IDM_RESIGN, IDM_CANCEL, IDM_SWAP}) table.Command(message);
  EXPECT_TRUE(table.SentGameSubs().empty());
}

// A pass needs at least six stones and my turn. Six stones give Black step 7 and seven give White
// step 8; five stones, or the other chair's turn, send nothing, which the empty payload stands
// for.
TEST_F(PlayerCommand, PassNeedsSixStonesAndMyTurn) {
  struct Case {
    BYTE stones;
    WORD mover;
    WORD meChair;
    Payload payload;
  };
  const Case cases[] = {
      {5, 0, 0, {}}, {6, 0, 0, {0, 0, PASS_BLACK, 7}}, {7, 1, 1, {0, 0, PASS_WHITE, 8}}, {7, 0, 1, {}}};
  for (const Case& c : cases) {
    TableOptions options;
    options.meChair = c.meChair;
    GameTable table(options);
    Play(table, c.stones, c.mover);
    table.Command(IDM_PASS);
    EXPECT_EQ(table.SentPayload(SUB_C_PLACE_STONE), c.payload) << +c.stones;
  }
}

// Seven stones under rule code 0 lie past the opening, so Undo no longer clears a local turn. It
// asks for a move number and sends a request the opponent has to answer.
TEST_F(PlayerCommand, UndoRequestsAMoveAfterTheOpening) {
  GameTable table;
  Play(table, 7, 0, GAME_MODE_PRACTICE, 0);
  Answer(CDlgNumberEdit::IDC_NUMBER, u"6");
  table.Command(IDM_UNDO);
  EXPECT_EQ(table.SentPayload(SUB_C_UNDO_REQ), (Payload{6}));
  // The button goes off once the request is out.
  EXPECT_FALSE(table.View().GetButtons().IsEnabled(IDC_UNDO));
  // A cancelled dialog sends nothing.
  table.channel.sent.clear();
  // The number is typed here too, but the dialog closes with IDCANCEL, so the closing command
  // decides and not the text.
  Answer(CDlgNumberEdit::IDC_NUMBER, u"6", IDCANCEL);
  table.Command(IDM_UNDO);
  EXPECT_TRUE(table.SentGameSubs().empty());
}

// Outside an ordinary running game, going back needs no consent from an opponent. A finished game
// sends the undo answer directly with agreement 1, while a right click in a lecture sends a
// request.
TEST_F(PlayerCommand, StepBackInReviewAndLecture) {
  {
    GameTable table;
    Play(table, 5);
    CMD_S_GameEnd end{};
    end.wTableID = kTable;
    end.wWinUser = 0;
    ASSERT_TRUE(table.Game(SUB_S_GAME_END, end));
    table.channel.sent.clear();
    Answer(CDlgNumberEdit::IDC_NUMBER, u"2");
    table.Command(IDM_UNDO);
    EXPECT_EQ(table.SentPayload(SUB_C_UNDO_ANSWER), (Payload{2, 1}));
    EXPECT_EQ(table.sounds.back(), 17);
    // A right click steps back one move at once.
    table.Command(WM_RHIT_CHESSBOARD);
    // Five stones are still on the board, since the jump to 2 was only sent and no server message
    // has applied it. One step back is therefore 4. Both messages share a sub-command, and
    // SentPayload returns the later one.
    EXPECT_EQ(table.SentPayload(SUB_C_UNDO_ANSWER), (Payload{4, 1}));
    // A left click in review places a stone freely.
    table.Click(9, 9);
    // The same five stones make this the sixth step, and an even step is White's.
    EXPECT_EQ(table.SentPayload(SUB_C_PLACE_STONE), (Payload{9, 9, STONE_WHITE, 6}));
  }
  {
    GameTable table;
    Play(table, 3, 0, GAME_MODE_LECTURE);
    table.Command(WM_RHIT_CHESSBOARD);
    // Three stones less one gives 2, sent as a request here.
    EXPECT_EQ(table.SentPayload(SUB_C_UNDO_REQ), (Payload{2}));
    table.Command(IDM_CLEAR_ALL);
    // Clearing is an undo to move 0 with agreement 1, and it has its own sound.
    EXPECT_EQ(table.SentPayload(SUB_C_UNDO_ANSWER), (Payload{0, 1}));
    EXPECT_EQ(table.sounds.back(), 20);
  }
}

TEST_F(PlayerCommand, OrdinaryClicks) {
  GameTable table;
  Play(table, 2);
  table.Click(0, 2);  // a stone is there
  EXPECT_TRUE(table.SentGameSubs().empty());
  table.Click(5, 6);
  EXPECT_EQ(table.SentPayload(SUB_C_PLACE_STONE), (Payload{5, 6, STONE_BLACK, 3}));
  EXPECT_EQ(table.Engine().GetCurrentUser(), NO_CHAIR);
  // Sending ends my turn at once: until the server's echo names a mover, the next click has to be
  // swallowed.
  EXPECT_EQ(table.Board().GetSelectMode(), 0);
  table.Click(6, 6);  // no second move before the echo
  EXPECT_EQ(table.SentGameSubs().size(), 1u);
}

// While the view stands behind the last move, a click cannot be meant for the current position. It
// brings the view back to step 4 and places nothing.
TEST_F(PlayerCommand, ClicksWhileAnEarlierMoveIsShownOnlyMoveTheView) {
  GameTable table;
  Play(table, 4);
  table.Command(IDM_VIEW_PREVIOUS);
  table.Command(IDM_VIEW_PREVIOUS);
  EXPECT_EQ(table.Engine().GetViewStep(), 2);
  table.Click(9, 9);
  EXPECT_EQ(table.Engine().GetViewStep(), 4);
  EXPECT_TRUE(table.SentGameSubs().empty());
  // In a running practice game the right click only steps the view from 4 to 3, unlike in review
  // or a lecture, where it changes the record.
  table.Command(WM_RHIT_CHESSBOARD);
  EXPECT_EQ(table.Engine().GetViewStep(), 3);
}

// Two stones are down and chair 0 is to move, the position in which OrdinaryClicks does send a
// move. The difference here is the lookon option.
TEST_F(PlayerCommand, SpectatorClicksNeverSend) {
  TableOptions options;
  options.lookon = true;
  GameTable table(options);
  Play(table, 2);
  table.Click(5, 5);
  table.Command(IDM_PASS);
  table.Command(IDM_SUBMIT);
  EXPECT_TRUE(table.SentGameSubs().empty());
}

TEST_F(PlayerCommand, LetterMarksInALecture) {
  struct Case {
    const char16_t* typed;
    int command;
    Payload payload;
  };
  // A single letter is sent in upper case, so a becomes A. Two letters or a digit send nothing.
  // Cancelling still sends a message, with 0 in place of the letter, even though b was typed.
  const Case cases[] = {{u"a", IDOK, {4, 5, 'A'}}, {u"Z", IDOK, {4, 5, 'Z'}}, {u"ab", IDOK, {}},
                        {u"3", IDOK, {}},          {u"b", IDCANCEL, {4, 5, 0}}};
  for (const Case& c : cases) {
    GameTable table;
    Play(table, 0, 0, GAME_MODE_LECTURE);
    table.Command(IDM_FLAG_MODE);
    // The mode starts at A, and auto mode 3 sets letter marks apart from the stone modes.
    EXPECT_EQ(table.Engine().GetCurrentFlag(), 'A');
    EXPECT_EQ(table.Engine().GetAutoFlagMode(), 3);
    Answer(CDlgStringEdit::IDC_STRING, c.typed, c.command);
    table.Click(4, 5);
    EXPECT_EQ(table.SentPayload(SUB_C_SET_FLAG), c.payload);
  }
}

TEST_F(PlayerCommand, PlacementModesOnlyInLecturesAndPublishedGames) {
  struct Case {
    BYTE mode;
    UINT message;
    BYTE flag;
    BYTE autoMode;
  };
  // A lecture and a broadcast take over the requested colour as both flag and auto mode. The
  // practice game ignores the command and keeps flag 1 and auto mode 0.
  const Case cases[] = {{GAME_MODE_LECTURE, IDM_WHITE_MODE, 2, 2}, {GAME_MODE_BROADCAST, IDM_BLACK_MODE, 1, 1},
                        {GAME_MODE_PUZZLE, IDM_BLACK_WHITE_MODE, 1, 0}, {GAME_MODE_PRACTICE, IDM_WHITE_MODE, 1, 0}};
  for (const Case& c : cases) {
    GameTable table;
    Play(table, 0, 0, c.mode);
    table.Command(c.message);
    EXPECT_EQ(table.Engine().GetCurrentFlag(), c.flag) << +c.mode;
    EXPECT_EQ(table.Engine().GetAutoFlagMode(), c.autoMode) << +c.mode;
  }
}

TEST_F(PlayerCommand, RecordNavigation) {
  struct Case {
    std::vector<UINT> messages;
    BYTE step;
    int sound;
  };
  // The fast steps move five at a time and stop at the ends: back from 12 over 7 and 2 to 0,
  // forward from 0 over 5 and 10 to 12. Sound 17 belongs to going back and 18 to going forward.
  const Case cases[] = {
      {{IDM_VIEW_FIRST}, 0, 17},
      {{IDM_VIEW_FIRST, IDM_VIEW_NEXT}, 1, 18},
      {{IDM_VIEW_PREVIOUS_FAST}, 7, 17},
      {{IDM_VIEW_PREVIOUS_FAST, IDM_VIEW_PREVIOUS_FAST}, 2, 17},
      {{IDM_VIEW_PREVIOUS_FAST, IDM_VIEW_PREVIOUS_FAST, IDM_VIEW_PREVIOUS_FAST}, 0, 17},
      {{IDM_VIEW_FIRST, IDM_VIEW_NEXT_FAST}, 5, 18},
      {{IDM_VIEW_FIRST, IDM_VIEW_NEXT_FAST, IDM_VIEW_NEXT_FAST, IDM_VIEW_NEXT_FAST}, 12, 18},
      {{IDM_VIEW_FIRST, IDM_VIEW_LAST}, 12, 18},
  };
  for (const Case& c : cases) {
    GameTable table;
    Play(table, 12);
    for (UINT message : c.messages) table.Command(message);
    EXPECT_EQ(table.Engine().GetViewStep(), c.step);
    // Engine and board each keep a view step, and the two must stay equal after every command.
    EXPECT_EQ(table.Board().GetViewStep(), c.step);
    EXPECT_EQ(table.sounds.back(), c.sound);
  }
}

TEST_F(PlayerCommand, NavigationStopsAtTheEnds) {
  GameTable table;
  Play(table, 3);
  // The count is taken after the stones are played, because a step that changes nothing must not
  // play a sound either.
  const std::size_t sounds = table.sounds.size();
  table.Command(IDM_VIEW_NEXT);
  table.Command(IDM_VIEW_NEXT_FAST);
  table.Command(IDM_VIEW_LAST);
  EXPECT_EQ(table.Engine().GetViewStep(), 3);
  EXPECT_EQ(table.sounds.size(), sounds);
  BYTE step = 2;
  // WPARAM carries the address of the step, so the byte has to stay alive until Command returns.
  // LPARAM 1 makes the engine use it; with LPARAM 0 the view goes to step 0 although the byte
  // still holds 2.
  table.Command(IDM_VIEW_GOTO, reinterpret_cast<WPARAM>(&step), 1);
  EXPECT_EQ(table.Engine().GetViewStep(), 2);
  table.Command(IDM_VIEW_GOTO, reinterpret_cast<WPARAM>(&step), 0);
  EXPECT_EQ(table.Engine().GetViewStep(), 0);
}

// In analysis the navigation commands act on the board's own trial position. The engine's view
// stays at step 4 and no sound is played, so leaving the mode finds the game where it was.
TEST_F(PlayerCommand, AnalysisModeNavigatesTheBoardsOwnPosition) {
  GameTable table;
  Play(table, 4);
  table.Command(IDM_ANALYSE);
  EXPECT_TRUE(table.Engine().IsAnalyseMode());
  EXPECT_TRUE(table.Board().IsAnalyseMode());
  const std::size_t sounds = table.sounds.size();
  table.Command(IDM_VIEW_FIRST);
  EXPECT_EQ(table.Board().GetAnalysis().Step(), 0);
  EXPECT_EQ(table.Engine().GetViewStep(), 4);
  EXPECT_EQ(table.sounds.size(), sounds);
  table.Command(IDM_ANALYSE);
  EXPECT_FALSE(table.Board().IsAnalyseMode());
  EXPECT_EQ(table.Engine().GetViewStep(), 4);
}

TEST_F(PlayerCommand, StartAndTheRuleDialog) {
  {
    GameTable table;
    // The rule type is not set yet, so Start opens the rule dialog instead of reporting ready, and
    // the game clock is stopped meanwhile.
    ASSERT_TRUE(table.FreeScene(MakeRule(GAME_MODE_PRACTICE, RULE_TYPE_NOT_SET, TIME_MODE_INCREMENT, 10)));
    table.Command(IDM_START);
    EXPECT_TRUE(table.View().m_DlgRuleOption.IsVisible());
    WORD chair = 0;
    UINT id = 0, seconds = 0;
    EXPECT_FALSE(table.Frame().GetGameClock(chair, id, seconds));
    table.Command(WM_GAME_RULE_AGREE);
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(table.channel.sent.empty());
    const SentRecord& ready = table.channel.sent.back();
    EXPECT_EQ(ready.InnerMain(), MDM_GF_FRAME);
    EXPECT_EQ(ready.InnerSub(), SUB_GF_USER_READY);
    ASSERT_EQ(ready.Payload().size(), 115u);
    EXPECT_EQ(ready.Payload()[0], 0);
    EXPECT_EQ(ready.Payload()[1], 0);
    tagGameRuleInfo sent;
    // The rule follows two zero bytes. It is copied out before the comparison, as offset 2 need
    // not suit the structure's alignment, and must equal the dialog's rule byte for byte.
    std::memcpy(&sent, ready.Payload().data() + 2, sizeof(sent));
    EXPECT_EQ(std::memcmp(&sent, &table.View().m_DlgRuleOption.GetRuleInfo(), sizeof(sent)), 0);
  }
  {
    GameTable table;
    // On server type 4, Start applies for a rated game with the room. That message is checked by
    // its outer main and sub-command, not by the inner pair used for table traffic.
    table.Frame().SetServerType(4);
    ASSERT_TRUE(table.FreeScene(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_INCREMENT, 10)));
    table.channel.sent.clear();
    table.Command(IDM_START);
    ASSERT_EQ(table.channel.sent.size(), 1u);
    EXPECT_EQ(table.channel.sent[0].main, MDM_GR_ROOM);
    EXPECT_EQ(table.channel.sent[0].sub, SUB_GR_APPLY_RATED_GAME);
    WORD chair = 0;
    UINT id = 0, seconds = 0;
    EXPECT_TRUE(table.Frame().GetGameClock(chair, id, seconds));  // the idle clock runs on
  }
}

TEST_F(PlayerCommand, RuleAgreedWhilePlayingIsIgnored) {
  GameTable table;
  Play(table, 1);
  // The game is already running, so agreeing to a rule must not send a second ready message.
  table.Command(WM_GAME_RULE_AGREE);
  EXPECT_TRUE(table.channel.sent.empty());
}

TEST_F(PlayerCommand, UndoAnswerGivesUpTheTurnWhenAgreeing) {
  GameTable table;
  Play(table, 4);
  BYTE move = 3;
  // WPARAM is the agreement and LPARAM the address of the move number. The payload turns them
  // round: the move first, then the agreement. Agreeing clears the mover, since the server has to
  // name the next one.
  table.Command(IDM_UNDO_ANSWER, 1, reinterpret_cast<LPARAM>(&move));
  EXPECT_EQ(table.SentPayload(SUB_C_UNDO_ANSWER), (Payload{3, 1}));
  EXPECT_EQ(table.Engine().GetCurrentUser(), NO_CHAIR);
  GameTable other;
  Play(other, 4);
  // A refusal has no move number, so LPARAM is 0 and the payload is two zeros. The turn stays with
  // chair 0.
  other.Command(IDM_UNDO_ANSWER, 0, 0);
  EXPECT_EQ(other.SentPayload(SUB_C_UNDO_ANSWER), (Payload{0, 0}));
  EXPECT_EQ(other.Engine().GetCurrentUser(), 0);
}

TEST_F(PlayerCommand, OperatorOperations) {
  // The operator's presses in the dialog, then the answers to its boxes.
  struct Case {
    std::vector<ModalAnswer> answers;
    BYTE master;
    WORD sub;  // 0: nothing sent
    Payload data;
  };
  using D = CDlgOperateGame;
  const ModalAnswer yes{IDYES};
  const ModalAnswer no{IDNO};
  const ModalAnswer loadTable10{D::IDC_LOAD_BET_RECORD, 0, D::IDC_RECORD_TABLE, u"10"};
  // The table number comes first in most messages. The result byte is 2 for a draw, 1 for a loss
  // and 4 for a dismissal, which replaces the win pressed before it. A typed record table is sent
  // one lower, 10 as 9, but 0 stays 0 and does not wrap. Loading a record works with master 4 and
  // not with 3. After a declined box the dialog is still open and needs its own IDCANCEL.
  const Case cases[] = {
      {{{D::IDC_CONCLUDE_BET}, yes}, 1, SUB_GR_STOP_BETTING, {kTable, 0}},
      {{{D::IDC_CONCLUDE_BET}, no, {IDCANCEL}}, 1, 0, {}},
      {{{D::IDC_DRAW}, {D::IDC_CONCLUDE_GAME}}, 1, SUB_GR_GAME_RESULT, {kTable, 0, 2}},
      {{{D::IDC_WIN}, {D::IDC_DISMISS}, {D::IDC_CONCLUDE_GAME}}, 1, SUB_GR_GAME_RESULT, {kTable, 0, 4}},
      {{{D::IDC_LOSE}, {D::IDC_CONCLUDE_GAME}}, 1, SUB_GR_GAME_RESULT, {kTable, 0, 1}},
      {{{D::IDC_DISMISS_ALL}, yes}, 1, SUB_GR_DISMISS_ALL_GAMES, {}},
      {{loadTable10, yes}, 4, SUB_GR_LOAD_BET_RECORD, {kTable, 0, 9, 0}},
      {{{D::IDC_LOAD_BET_RECORD, 0, D::IDC_RECORD_TABLE, u"0"}, yes}, 4, SUB_GR_LOAD_BET_RECORD, {kTable, 0, 0, 0}},
      {{loadTable10, yes}, 3, 0, {}},
      {{{IDCANCEL}}, 1, 0, {}},
      {{{IDOK}}, 1, 0, {}},
      {{}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    GameTable table;
    table.players[0].master = c.master;
    Play(table, 0, 0, GAME_MODE_BROADCAST);
    for (const ModalAnswer& answer : c.answers) PushModalAnswer(answer);
    table.Command(IDM_MANAGER_OPERATION);
    // Checked inside the loop, so the leftover is reported with its case; clearing then keeps a
    // failed case from feeding its answers to the next one.
    EXPECT_EQ(PendingModalAnswers(), 0u) << c.sub;
    ClearModalAnswers();
    if (c.sub == 0) {
      EXPECT_TRUE(table.channel.sent.empty()) << +c.master;
      continue;
    }
    ASSERT_EQ(table.channel.sent.size(), 1u) << c.sub;
    EXPECT_EQ(table.channel.sent[0].InnerMain(), MDM_GR_MANAGER);
    EXPECT_EQ(table.channel.sent[0].InnerSub(), c.sub);
    EXPECT_EQ(table.channel.sent[0].Payload(), c.data);
  }
}

TEST_F(PlayerCommand, OperatorEditPlacesFreelyAndSendsTheDescription) {
  GameTable table;
  table.players[0].master = 1;
  // One stone is down and chair 1 is to move, so a click by chair 0 would normally have no turn to
  // use.
  Play(table, 1, 1, GAME_MODE_BROADCAST);
  table.Command(IDM_MANAGER_EDIT);
  EXPECT_TRUE(table.View().GetButtons().IsEnabled(IDC_BLACK_MODE));
  table.Click(6, 6);  // not my turn, but the operator edits
  // The colour follows the step and not my chair: the second stone is White's.
  EXPECT_EQ(table.SentPayload(SUB_C_PLACE_STONE), (Payload{6, 6, STONE_WHITE, 2}));
  table.Command(WM_RHIT_CHESSBOARD);
  // One stone less one leaves move 0. The edited stone was only sent and is not yet part of the
  // count.
  EXPECT_EQ(table.SentPayload(SUB_C_UNDO_ANSWER), (Payload{0, 1}));
  PushModalAnswer(ModalAnswer{CDlgOperateGame::IDC_EDIT_DESCRIPTION, 0, CDlgOperateGame::IDC_DESCRIPTION, u"决赛"});
  table.channel.sent.clear();
  table.Command(IDM_MANAGER_OPERATION);
  ASSERT_EQ(table.channel.sent.size(), 1u);
  const Payload data = table.channel.sent[0].Payload();
  // The length is fixed: two characters after the table number would need only 2 + 4 bytes. The
  // text starts at offset 2 with the low byte of its first UTF-16 unit.
  ASSERT_EQ(data.size(), 82u);
  EXPECT_EQ(data[0], kTable);
  EXPECT_EQ(data[2], u'决' & 0xFF);
}

}  // namespace
