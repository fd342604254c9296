// A game's record: two players play a game to its end; one of them saves
// it from his game window as a ".lib" and a ".cm" file and opens the ".lib"
// again at a table he publishes as its operator; in the record browser the
// players find the game the service keeps, replay it and save it again.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/journeys/LobbySteps.h"
#include "tests/journeys/TableJourney.h"

namespace {

// The platform's file dialogs.
constexpr long IDOK = 1;
constexpr long IDC_FILE_NAME = 0x0480;
// The record-title dialog.
constexpr long IDC_RECORD_TITLE = 1067;
constexpr long IDC_RECORD_SAVE = 1142;
// The record browser.
constexpr long IDC_MY_RECORDS = 1213;
constexpr long IDC_FIND_RECORDS = 1214;
constexpr long IDC_NICKNAME = 1058;
constexpr long IDC_TO_START = 1220;
constexpr long IDC_ONE_FORWARD = 1224;
constexpr long IDC_RECORD_LIST = 1227;
constexpr long IDC_BROWSER_SAVE = 1216;
constexpr long IDC_RECORD_INFORMATION = 1125;
constexpr long IDC_BROWSER_BOARD = 10;
// Cells of a record list row after "item", its rectangle and selection.
constexpr std::size_t NUMBER_CELL = 3;
constexpr std::size_t PLAYER1_CELL = 4;
constexpr std::size_t PLAYER2_CELL = 5;

// Black makes five along row 7 from a first stone off the centre; White
// plays down column 0.
const std::vector<Move> BLACK_MOVES = {{6, 7}, {7, 7}, {8, 7}, {9, 7}, {10, 7}};
const std::vector<Move> WHITE_MOVES = {{0, 0}, {0, 2}, {0, 4}, {0, 6}};

// The game as the record files and the service keep it: x, y and kind
// (1 Black, 2 White) of each move in order.
std::vector<unsigned char> MoveEntries() {
  std::vector<unsigned char> entries;
  for (std::size_t i = 0; i < BLACK_MOVES.size(); ++i) {
    entries.insert(entries.end(), {static_cast<unsigned char>(BLACK_MOVES[i].x),
                                   static_cast<unsigned char>(BLACK_MOVES[i].y), 1});
    if (i < WHITE_MOVES.size()) {
      entries.insert(entries.end(), {static_cast<unsigned char>(WHITE_MOVES[i].x),
                                     static_cast<unsigned char>(WHITE_MOVES[i].y), 2});
    }
  }
  return entries;
}

// The stones a board shows for the game: x, y, kind and move number, in
// one order to compare with.
std::vector<std::vector<int>> ExpectedStones() {
  const std::vector<unsigned char> entries = MoveEntries();
  std::vector<std::vector<int>> stones;
  for (std::size_t at = 0; at < entries.size(); at += 3) {
    stones.push_back({entries[at], entries[at + 1], entries[at + 2], static_cast<int>(at / 3 + 1)});
  }
  std::sort(stones.begin(), stones.end());
  return stones;
}

std::vector<std::vector<int>> Shown(const std::vector<BoardStone>& stones) {
  std::vector<std::vector<int>> shown;
  for (const BoardStone& stone : stones) shown.push_back({stone.x, stone.y, stone.kind, stone.number});
  std::sort(shown.begin(), shown.end());
  return shown;
}

// The game as a ".lib" file holds it: the header of version 3.4, an empty
// node since the first stone is off the centre, then a node per move.
std::vector<unsigned char> LibraryBytes() {
  std::vector<unsigned char> lib(22, 0xFF);
  const unsigned char mark[] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF, 3, 4};
  std::copy(std::begin(mark), std::end(mark), lib.begin());
  lib[20] = 0;
  lib[21] = 0;
  const std::vector<unsigned char> entries = MoveEntries();
  for (std::size_t at = 0; at < entries.size(); at += 3) {
    lib.push_back(static_cast<unsigned char>(entries[at + 1] * 16 + entries[at] + 1));
    lib.push_back(0);
  }
  return lib;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// In a file dialog (captioned "另存为" or "打开"): types the whole path
// and confirms it.
bool ChooseFile(HallmoorProcess& player, const std::string& caption, const std::string& path) {
  WindowQuery query;
  query.parent = "0";
  query.text = caption;
  const auto dialog = player.WaitForWindow(query);
  if (!dialog) return StepFailed("no file dialog \"" + caption + "\"");
  if (!TypeIntoChild(player, *dialog, IDC_FILE_NAME, path) || !ClickChild(player, *dialog, IDOK)) return false;
  return HallmoorProcess::WaitUntil([&] { return !player.Refresh(*dialog); }) ||
         StepFailed("the file dialog \"" + caption + "\" stayed");
}

// Saves the game shown in the player's game window to `path`.
bool SaveRecord(HallmoorProcess& player, const std::string& path) {
  return ClickGameButton(player, GameButton::SaveRecord) && ChooseFile(player, "另存为", path);
}

class RecordJourney : public TableJourney {
protected:
  // The first player is an operator who may publish games.
  void PrepareAccounts() override { ASSERT_TRUE(Service().GrantMaster("first01", 1)); }

  // Both sit down and play the game to its end; the service keeps it as it
  // was played.
  void PlayTheGame() {
    ASSERT_NO_FATAL_FAILURE(SeatBoth());
    ASSERT_NO_FATAL_FAILURE(StartGame(""));
    ASSERT_NO_FATAL_FAILURE(PlayAlternately(BLACK_MOVES, WHITE_MOVES));
    ASSERT_TRUE(WaitForResult(*m_black, 0));
    ASSERT_TRUE(WaitForResult(*m_white, 1));
    const auto games = Service().Database().Query(
        "SELECT g.result, hex(g.moves), b.nickname, w.nickname FROM games g JOIN accounts b ON b.user_id = g.black_id"
        " JOIN accounts w ON w.user_id = g.white_id");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0][0], "black");
    ASSERT_EQ(games[0][1], Hex(MoveEntries()));
    m_blackName = games[0][2];
    m_whiteName = games[0][3];
  }

  std::string m_blackName;
  std::string m_whiteName;
};

// The browser's list while it shows `count` records with their cells.
std::vector<ProbeRow> WaitForRecordRows(HallmoorProcess& player, const ProbeWindow& browser, std::size_t count) {
  std::vector<ProbeRow> rows;
  const bool listed = HallmoorProcess::WaitUntil([&] {
    const auto list = WaitForChild(player, browser, IDC_RECORD_LIST);
    rows = list ? player.Content(*list) : std::vector<ProbeRow>{};
    return rows.size() == count &&
           std::all_of(rows.begin(), rows.end(), [](const ProbeRow& row) {
             return row.size() > PLAYER2_CELL && !ParseProbeRect(row[1]).Empty();
           });
  });
  if (!listed) StepFailed(std::to_string(rows.size()) + " records listed, not " + std::to_string(count));
  return rows;
}

TEST_F(RecordJourney, ASavedRecordIsOnDiskAndOpensAgainAtAPublishedTable) {
  ASSERT_NO_FATAL_FAILURE(PlayTheGame());

  // The first player saves it in both formats from his game window.
  const std::string libPath = m_first->Folder() + "/game.lib";
  const std::string cmPath = m_first->Folder() + "/game.cm";
  const std::vector<unsigned char> entries = MoveEntries();
  const std::vector<unsigned char> lib = LibraryBytes();
  ASSERT_TRUE(SaveRecord(*m_first, libPath));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FileBytes(libPath).size() == lib.size(); }))
      << "the .lib holds " << FileBytes(libPath).size() << " bytes";
  EXPECT_EQ(Hex(FileBytes(libPath)), Hex(lib));

  // A ".cm" asks for its title and information; the title is given.
  const std::string title = "Firsty and Secondy";
  std::vector<unsigned char> cm(8 + entries.size(), 0);
  cm[0] = 1;
  cm[2] = static_cast<unsigned char>(entries.size());
  cm[4] = static_cast<unsigned char>(2 * title.size());
  std::copy(entries.begin(), entries.end(), cm.begin() + 8);
  for (char c : title) {
    cm.push_back(static_cast<unsigned char>(c));
    cm.push_back(0);
  }
  ASSERT_TRUE(SaveRecord(*m_first, cmPath));
  const auto titles = WaitForTopWindow(*m_first, "棋谱信息保存");
  ASSERT_TRUE(titles);
  ASSERT_TRUE(TypeIntoChild(*m_first, *titles, IDC_RECORD_TITLE, title));
  ASSERT_TRUE(ClickChild(*m_first, *titles, IDC_RECORD_SAVE));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FileBytes(cmPath).size() == cm.size(); }))
      << "the .cm holds " << FileBytes(cmPath).size() << " bytes";
  EXPECT_EQ(Hex(FileBytes(cmPath)), Hex(cm));

  // From the room he publishes a game, which takes the next free table;
  // he sits at it and, as its operator, opens the saved record there.
  ASSERT_TRUE(ShowViewTab(*m_first, ORDINARY_ROOM));
  ASSERT_TRUE(PublishDefaultGame(*m_first));
  ASSERT_TRUE(SitDown(*m_first, 1, 0));
  ASSERT_TRUE(BoardStones(*m_first).empty());
  ASSERT_TRUE(ClickGameButton(*m_first, GameButton::ManagerEdit));
  ASSERT_TRUE(ClickGameButton(*m_first, GameButton::OpenRecord));
  ASSERT_TRUE(ChooseFile(*m_first, "打开", libPath));
  std::vector<BoardStone> opened;
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return Shown(opened = BoardStones(*m_first)) == ExpectedStones(); }))
      << "the opened record shows " << opened.size() << " stones";
}

TEST_F(RecordJourney, AfterTheGameStonesAreLaidInReviewAndTheRecordReopensInALecture) {
  ASSERT_NO_FATAL_FAILURE(PlayTheGame());
  const std::string libPath = m_first->Folder() + "/lecture.lib";
  ASSERT_TRUE(SaveRecord(*m_first, libPath));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FileBytes(libPath).size() == LibraryBytes().size(); }));

  // In review a player lays the next stone, White's by the count, and the
  // other one sees it.
  ASSERT_TRUE(ClickPoint(*m_black, 12, 12));
  ASSERT_TRUE(WaitForStone(*m_black, 12, 12, 2));
  ASSERT_TRUE(WaitForStone(*m_white, 12, 12, 2));

  // The second player leaves; alone at the table the first one lectures,
  // opens the saved record there and lays a stone on it.
  ASSERT_TRUE(ClickCloseOnActiveTab(*m_second));
  ASSERT_TRUE(WaitForNoBoard(*m_second));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return SitterAt(*m_first, 0, 1) == ""; }));
  ASSERT_TRUE(ClickGameButton(*m_first, GameButton::Start));
  ASSERT_TRUE(ChooseGameMode(*m_first, "讲解分析"));
  ASSERT_TRUE(AcceptRules(*m_first));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] {
    return Service().Database().Query("SELECT result FROM games WHERE game_id = 2") ==
           std::vector<std::vector<std::string>>{{"running"}};
  })) << "no lecture started";
  ASSERT_TRUE(ClickGameButton(*m_first, GameButton::OpenRecord));
  ASSERT_TRUE(ChooseFile(*m_first, "打开", libPath));
  std::vector<BoardStone> opened;
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return Shown(opened = BoardStones(*m_first)) == ExpectedStones(); }))
      << "the opened record shows " << opened.size() << " stones";
  ASSERT_TRUE(ClickPoint(*m_first, 12, 12));
  EXPECT_TRUE(WaitForStone(*m_first, 12, 12, 2));
}

TEST_F(RecordJourney, TheBrowserListsTheGameFromTheServiceAndReplaysIt) {
  ASSERT_NO_FATAL_FAILURE(PlayTheGame());

  // The second player finds it among his own games.
  ASSERT_TRUE(ClickNavigation(*m_second, Navigation::Records));
  const auto browser = WaitForTopWindow(*m_second, "棋谱欣赏");
  ASSERT_TRUE(browser);
  ASSERT_TRUE(ClickChild(*m_second, *browser, IDC_MY_RECORDS));
  const std::vector<ProbeRow> rows = WaitForRecordRows(*m_second, *browser, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][NUMBER_CELL], "1");
  EXPECT_EQ(rows[0][PLAYER1_CELL], m_blackName);
  EXPECT_EQ(rows[0][PLAYER2_CELL], m_whiteName);

  // Chosen, the record comes with its moves and shows the game to its end.
  const ProbeRect row = ParseProbeRect(rows[0][1]);
  m_second->Input().Click(row.CentreX(), row.CentreY());
  const auto board = WaitForChild(*m_second, *browser, IDC_BROWSER_BOARD);
  ASSERT_TRUE(board);
  std::vector<BoardStone> replayed;
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return Shown(replayed = StonesOn(*m_second, *board)) == ExpectedStones(); }))
      << "the browser shows " << replayed.size() << " stones";
  EXPECT_EQ(ShownStep(*m_second, *board), 9);
  WindowQuery information;
  information.parent = board->parent;
  information.id = IDC_RECORD_INFORMATION;
  EXPECT_TRUE(WaitForShownText(*m_second, information, "黑方：" + m_blackName + "  白方：" + m_whiteName + "  结果：黑胜"));

  // Back to the start, then forward move by move.
  ASSERT_TRUE(ClickChild(*m_second, *browser, IDC_TO_START));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return ShownStep(*m_second, *board) == 0; }));
  ASSERT_TRUE(ClickChild(*m_second, *browser, IDC_ONE_FORWARD));
  ASSERT_TRUE(ClickChild(*m_second, *browser, IDC_ONE_FORWARD));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return ShownStep(*m_second, *board) == 2; }))
      << "step " << ShownStep(*m_second, *board);

  // The browser saves the game it shows as the game window does.
  const std::string libPath = m_second->Folder() + "/browsed.lib";
  ASSERT_TRUE(ClickChild(*m_second, *browser, IDC_BROWSER_SAVE));
  ASSERT_TRUE(ChooseFile(*m_second, "另存为", libPath));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return FileBytes(libPath) == LibraryBytes(); }))
      << "the browser's .lib holds " << Hex(FileBytes(libPath));

  // The first player looks up the second's games, which costs silver.
  const long long silverBefore = SilverOf("first01");
  ASSERT_TRUE(ClickNavigation(*m_first, Navigation::Records));
  const auto lookup = WaitForTopWindow(*m_first, "棋谱欣赏");
  ASSERT_TRUE(lookup);
  ASSERT_TRUE(TypeIntoChild(*m_first, *lookup, IDC_NICKNAME, "Secondy"));
  ASSERT_TRUE(ClickChild(*m_first, *lookup, IDC_FIND_RECORDS));
  ASSERT_TRUE(AnswerMessageBox(*m_first, "查询其他玩家最近50局棋谱需要花费200银两", "是"));
  const std::vector<ProbeRow> found = WaitForRecordRows(*m_first, *lookup, 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0][PLAYER1_CELL], m_blackName);
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return SilverOf("first01") == silverBefore - 200; }))
      << "silver " << SilverOf("first01") << " of " << silverBefore;
}

}  // namespace
