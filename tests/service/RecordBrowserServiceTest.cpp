// The client's record browser against the service's records: the games the
// rooms' journal kept are listed as the player's own or as a match's, one is
// loaded onto the board with its moves, and another player's games cost the
// fee once.

#include <gtest/gtest.h>

#include "lobby/services/CDlgManualAnalyse.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/ModalScript.h"
#include "service/CGameJournal.h"
#include "service/CRecordService.h"
#include "service/RecordFields.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

// Runs the record browser dialog against a service whose journal was filled before the dialog
// opened. The set-up journals two finished games and one still running; the tests then click or
// query, pump messages until the rows are there and the mission is over, and compare the list, the
// board and the silver. Selecting a row is what loads its game. The silver lives twice, in the
// account row and in the client's user data, and the tests keep the two equal by hand. Box answers
// are queued before the click that asks for them.
class RecordBrowserServiceTest : public LobbyServiceFixture {
protected:
  void SetUp() override {
    ClearModalAnswers();
    // The observer captures this fixture, so TearDown clears it before the fixture goes.
    CInformation::SetBoxObserver([this](const CString& text, UINT, UINT) { boxes.push_back(text.GetString()); });
    own = AddAccount(u"own", u"自己", true);
    rival = AddAccount(u"rival", u"对手");
    stranger = AddAccount(u"stranger", u"路人");
    Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", own, 1000);
    userInfo.GetGlobalUserData()->lSilver = 1000;
    CGameJournal journal(book.Database(), 1);
    // Black 7,7 and 8,8 with a white stone between and a white pass.
    won = journal.Begin(3, 0, own, rival);
    // Moves are stored as three bytes each, x, y and kind, so these twelve bytes make the four
    // steps the replay waits for.
    ASSERT_TRUE(journal.Finish(won, CGameJournal::Result::BlackWins, 1, {7, 7, 1, 8, 7, 2, 8, 8, 1, 0, 0, 4}, own, rival));
    other = journal.Begin(4, 0, rival, stranger);
    ASSERT_TRUE(journal.Finish(other, CGameJournal::Result::Draw, 2, {7, 7, 1}, rival, stranger));
    journal.Begin(5, 0, own, stranger);  // still running: not a record yet
    ASSERT_TRUE(browser.Create(CDlgManualAnalyse::IDD_MANUAL_ANALYSE, nullptr));
  }
  void TearDown() override {
    // An answer still queued here means that a box the test counted on did not come up.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    CInformation::SetBoxObserver(nullptr);
    browser.DestroyWindow();
    PumpPendingMessages();
  }
  // The handler runs inside SendMessage, but the records come later, so callers still pump after
  // the click.
  void Click(int id) {
    browser.SendMessage(WM_COMMAND, MAKELONG(id, BN_CLICKED), LPARAM(browser.GetDlgItem(id)->m_hWnd));
  }
  std::u16string TextOf(int id) {
    CString text;
    browser.GetDlgItem(id)->GetWindowText(text);
    return text.GetString();
  }
  int Rows() { return browser.GetManualList().GetItemCount(); }

  CWinApp app{u"test"};
  std::vector<std::u16string> boxes;
  CDlgManualAnalyse browser;
  DWORD own = 0, rival = 0, stranger = 0;
  std::int64_t won = 0, other = 0;
};

TEST_F(RecordBrowserServiceTest, OwnGamesAreListedAndOneIsReplayed) {
  Click(CDlgManualAnalyse::IDC_MY_MANUALS);
  // Both conditions are needed: a row may be in the list while the mission still runs, and the
  // next step selects that row.
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 1 && !browser.IsMissionActive(); }));
  tagManualListItem row;
  std::memcpy(&row, browser.GetManualList().GetRowRecord(0), sizeof row);
  EXPECT_EQ(RECORD_TEXT(row, szPlayer1), u"自己");
  EXPECT_EQ(RECORD_TEXT(row, szPlayer2), u"对手");
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), 1000) << "the own games are free";

  browser.GetManualList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(PumpUntil([&] { return browser.GetGameLogic().GetTotalStepCount() == 4 && !browser.IsMissionActive(); }));
  const CGameLogic& logic = browser.GetGameLogic();
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(0).x, 7);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(1).x, 8);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(1).kind, STONE_WHITE);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(2).y, 8);
  EXPECT_NE(TextOf(CDlgManualAnalyse::IDC_INFORMATION).find(u"黑胜"), std::u16string::npos);
  EXPECT_EQ(browser.GetDefaultFileName(), CString(u"自己 VS 对手"));
}

TEST_F(RecordBrowserServiceTest, AMatchsGamesAreListedAndOneBracketGameIsReplayed) {
  constexpr DWORD match = 7;
  // The draw decided the final, the won game a semi-final.
  Run("INSERT INTO match_games (match_id, game_number, game_id) VALUES (7, ?1, ?2)", 30, other);
  // Inserted after game 30 but expected in the first row, so the list has to follow the bracket
  // number and not the order of insertion.
  Run("INSERT INTO match_games (match_id, game_number, game_id) VALUES (7, ?1, ?2)", 28, won);
  browser.QueryMatchManuals(match);
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 2 && !browser.IsMissionActive(); }));
  tagManualListItem row;
  std::memcpy(&row, browser.GetManualList().GetRowRecord(0), sizeof row);
  EXPECT_EQ(RECORD_TEXT(row, szPlayer1), u"自己") << "the semi-final comes first";

  // Starts from an empty view, so that the rows counted below belong to the new query.
  browser.ResetManualView();
  browser.QueryMatchGameManuals(match, 30);
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 1 && !browser.IsMissionActive(); }));
  std::memcpy(&row, browser.GetManualList().GetRowRecord(0), sizeof row);
  EXPECT_EQ(RECORD_TEXT(row, szPlayer1), u"对手");
  EXPECT_EQ(RECORD_TEXT(row, szPlayer2), u"路人");
  browser.GetManualList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(PumpUntil([&] { return browser.GetGameLogic().GetTotalStepCount() == 1 && !browser.IsMissionActive(); }));
  EXPECT_NE(TextOf(CDlgManualAnalyse::IDC_INFORMATION).find(u"和棋"), std::u16string::npos);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), 1000) << "a match's games are free";

  // A game the bracket has not played lists nothing.
  browser.ResetManualView();
  browser.QueryMatchGameManuals(match, 29);
  ASSERT_TRUE(PumpUntil([&] { return !browser.IsMissionActive(); }));
  EXPECT_EQ(Rows(), 0);
}

TEST_F(RecordBrowserServiceTest, AnotherPlayersGamesCostTheFeeOnlyWhenFound) {
  const struct {
    const char16_t* nickname;
    int rows;
    std::int64_t silverAfter;
  } cases[] = {{u"无此人", 0, 1000}, {u"对手", 2, 800}, {u"路人", 1, 600}};
  // The balance runs on from case to case: nobody found leaves 1000, the rival's two finished
  // games cost 200 and leave 800, and the stranger's one leaves 600. The stranger's running game
  // is no record and does not count as a row.
  for (const auto& c : cases) {
    PushModalAnswer(IDYES);
    browser.SetDlgItemText(CDlgManualAnalyse::IDC_NICKNAME, c.nickname);
    Click(CDlgManualAnalyse::IDC_FIND_MANUALS);
    ASSERT_TRUE(PumpUntil([&] { return PendingModalAnswers() == 0 && !browser.IsMissionActive(); }));
    EXPECT_EQ(Rows(), c.rows) << CString(c.nickname).ToUtf8();
    EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), c.silverAfter);
    // Brings the client's copy to the database's balance before the next lookup.
    userInfo.GetGlobalUserData()->lSilver = c.silverAfter;
  }
  // Two lookups were charged, yet a single fee is expected here: the pending charge does not add
  // up over lookups.
  EXPECT_EQ(browser.GetPendingCharge(), -CRecordService::LOOKUP_SILVER);
}

}  // namespace
}  // namespace lobbyservice
