// Two players sit at one table and play games to their end; the service's
// database holds each game.

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "tests/journeys/HostedMatchSteps.h"
#include "tests/journeys/TableJourney.h"

namespace {

// From a press on the mover's board to the stone on each player's screen:
// each display is read at a spot of the point that the stone covers and the
// grid does not, in turn, until both show it.
struct StoneLatency {
  double mover = -1;
  double opponent = -1;
};

StoneLatency StoneLatencyMs(HallmoorProcess& mover, HallmoorProcess& opponent, const Move& move) {
  StoneLatency latency;
  const auto moverBoard = WaitForBoardTakingClicks(mover);
  const auto opponentBoard = FindBoard(opponent);
  if (!moverBoard || !opponentBoard) return latency;
  struct Watched {
    HallmoorProcess& player;
    int x, y;
    std::uint32_t empty;
    double& shownMs;
  };
  const auto spot = [&move](HallmoorProcess& player, const BoardPlace& board, double& shownMs) {
    const int cell = (board.points.right - board.points.left) / 14;
    const int x = board.ScreenX(move.x) + cell / 5, y = board.ScreenY(move.y) + cell / 5;
    return Watched{player, x, y, player.Display().PixelAt(x, y), shownMs};
  };
  Watched watched[] = {spot(mover, *moverBoard, latency.mover), spot(opponent, *opponentBoard, latency.opponent)};
  const auto differs = [](std::uint32_t now, std::uint32_t empty) {
    int distance = 0;
    for (int shift : {0, 8, 16}) distance += std::abs(int((now >> shift) & 0xFF) - int((empty >> shift) & 0xFF));
    return distance > 90;
  };
  mover.Input().Press(moverBoard->ScreenX(move.x), moverBoard->ScreenY(move.y));
  const auto pressed = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds(HallmoorProcess::WAIT_MS) &&
         (latency.mover < 0 || latency.opponent < 0)) {
    for (Watched& w : watched) {
      if (w.shownMs >= 0 || !differs(w.player.Display().PixelAt(w.x, w.y), w.empty)) continue;
      w.shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
    }
  }
  mover.Input().Release();
  return latency;
}

// One step of an opening, by the player who holds a colour at that moment.
struct OpeningStep {
  enum Kind { Place, Count, Seen, Prompt, Swap, Submit, Question, Alternatives } kind;
  char who;  // 'B' the player of Black, 'W' of White
  int x = 0, y = 0;  // Place: the point; Count: the number; Seen, Alternatives: how many
  std::string text;  // Prompt: a part of the prompt; Question: a part of the question
};

OpeningStep PlaceAt(char who, int x, int y) { return {OpeningStep::Place, who, x, y, {}}; }
OpeningStep CountOf(char who, int count) { return {OpeningStep::Count, who, count, 0, {}}; }
OpeningStep SeenBoth(int stones) { return {OpeningStep::Seen, 'B', stones, 0, {}}; }
OpeningStep PromptTo(char who, std::string text) { return {OpeningStep::Prompt, who, 0, 0, std::move(text)}; }
OpeningStep SwapBy(char who) { return {OpeningStep::Swap, who, 0, 0, {}}; }
OpeningStep SubmitBy(char who) { return {OpeningStep::Submit, who, 0, 0, {}}; }
OpeningStep NoTo(char who, std::string question) { return {OpeningStep::Question, who, 0, 0, std::move(question)}; }
OpeningStep AlternativesSeen(char who, int count) { return {OpeningStep::Alternatives, who, count, 0, {}}; }

// The steps of a rule's opening, ending with Black to move; then Black makes
// five along row 12 while White plays down column 14.
constexpr int MATCH_MANAGER_ORDER = 4;

struct OpeningCase {
  const char* name;
  const char* room;
  const char* rule;
  int code;
  std::vector<OpeningStep> steps;
  // The rule dialog offers no such rule: it reaches the table as the rule
  // of a match that the first player, a match manager, makes the room's.
  bool hostedMatch = false;
};

// The fifth-move alternatives the board shows.
std::size_t ShownAlternatives(HallmoorProcess& player) {
  const auto board = FindBoard(player);
  if (!board) return 0;
  std::size_t count = 0;
  for (const ProbeRow& row : player.Content(board->window)) count += row[0] == "alternative";
  return count;
}

class OpeningJourney : public TableJourney, public ::testing::WithParamInterface<OpeningCase> {
protected:
  HallmoorProcess& Holder(char who) { return who == 'B' ? *m_black : *m_white; }
  void PrepareAccounts() override {
    if (GetParam().hostedMatch) {
      ASSERT_TRUE(Service().GrantMaster("first01", MATCH_MANAGER_ORDER));
    }
  }

  void Run(const OpeningStep& step) {
    HallmoorProcess& player = Holder(step.who);
    switch (step.kind) {
      case OpeningStep::Place: {
        const std::size_t stones = BoardStones(player).size();
        const std::size_t alternatives = ShownAlternatives(player);
        ASSERT_TRUE(ClickPoint(player, step.x, step.y));
        ASSERT_TRUE(HallmoorProcess::WaitUntil([&] {
          return BoardStones(player).size() != stones || ShownAlternatives(player) != alternatives;
        })) << "the click at " << step.x << "," << step.y << " placed nothing";
        break;
      }
      case OpeningStep::Count:
        ASSERT_TRUE(AnswerNumber(player, step.x));
        break;
      case OpeningStep::Seen:
        ASSERT_TRUE(WaitForStoneCount(*m_black, std::size_t(step.x)));
        ASSERT_TRUE(WaitForStoneCount(*m_white, std::size_t(step.x)));
        break;
      case OpeningStep::Prompt:
        ASSERT_TRUE(WaitForChatLine(player, step.text));
        break;
      case OpeningStep::Swap:
        ASSERT_TRUE(ClickGameButton(player, GameButton::Swap));
        std::swap(m_black, m_white);
        break;
      case OpeningStep::Submit:
        ASSERT_TRUE(ClickGameButton(player, GameButton::Submit));
        break;
      case OpeningStep::Question:
        ASSERT_TRUE(AnswerMessageBox(player, step.text, "否"));
        break;
      case OpeningStep::Alternatives:
        ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return ShownAlternatives(player) == std::size_t(step.x); }))
            << "the board does not show " << step.x << " alternatives";
        break;
    }
  }
};

TEST_P(OpeningJourney, OpeningProcedureThenFive) {
  const OpeningCase& opening = GetParam();
  if (opening.hostedMatch) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth(opening.room));
    ASSERT_TRUE(HostMatchInRoom(*m_first, "Rule Cup", opening.rule));
    ASSERT_NO_FATAL_FAILURE(SitBoth());
    ASSERT_NO_FATAL_FAILURE(StartGame(""));
  } else {
    ASSERT_NO_FATAL_FAILURE(SeatBoth(opening.room));
    ASSERT_NO_FATAL_FAILURE(StartGame(opening.rule));
  }
  for (const OpeningStep& step : opening.steps) ASSERT_NO_FATAL_FAILURE(Run(step));
  std::vector<Move> black, white;
  for (int i = 0; i < 5; ++i) black.push_back({3 + i, 12});
  for (int i = 0; i < 4; ++i) white.push_back({14, 2 * i + 6});
  const std::size_t stones = BoardStones(*m_black).size();
  ASSERT_NO_FATAL_FAILURE(PlayAlternately(black, white));
  ASSERT_TRUE(WaitForResult(*m_black, 0));
  ASSERT_TRUE(WaitForResult(*m_white, 1));
  EXPECT_EQ(BoardStones(*m_white).size(), stones + 9);
  const auto games = Service().Database().Query(
      "SELECT g.result, g.end_reason, g.rule_type, b.account FROM games g JOIN accounts b ON b.user_id = g.black_id");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0][0], "black");
  EXPECT_EQ(games[0][1], "3");
  EXPECT_EQ(games[0][2], std::to_string(opening.code));
  // Swaps changed who plays Black; the service keeps him as he ended.
  EXPECT_EQ(games[0][3], AccountOf(m_black));
}

void PrintTo(const OpeningCase& opening, std::ostream* out) { *out << opening.rule; }

const OpeningCase kOpenings[] = {
    // The opening rules with Black's forbidden points, offered in a room
    // whose default rule is of that family.
    {"ThreeSwapFiveMany", OPENING_RULES_ROOM, "三手交换五手多打规则", 0,
     {PromptTo('B', "(0) 请在棋盘上连续摆三颗棋子并声明第五手棋的打点数量.对方有权交换."), PlaceAt('B', 7, 7),
      PlaceAt('B', 8, 6), PlaceAt('B', 9, 7), CountOf('B', 2), SeenBoth(3), PromptTo('W', "(3) 您有权交换."),
      PlaceAt('W', 5, 10), SeenBoth(4), PromptTo('B', "(4) 请在棋盘中放上2个不同的第五子."), PlaceAt('B', 10, 10),
      PlaceAt('B', 3, 2), AlternativesSeen('W', 2), PromptTo('W', "(5) 请选择一个打点并继续下第六手棋."),
      PlaceAt('W', 10, 10), PlaceAt('W', 12, 2), SeenBoth(6)}},
    {"ThreeSwapFiveTwo", OPENING_RULES_ROOM, "三手交换五手两打规则", 5,
     {PromptTo('B', "(0) 请在棋盘上连续摆三颗棋子.对方有权交换."), PlaceAt('B', 7, 7), PlaceAt('B', 8, 6),
      PlaceAt('B', 9, 7), SeenBoth(3), PromptTo('W', "(3) 您有权交换."), PlaceAt('W', 5, 10), SeenBoth(4),
      PromptTo('B', "(4) 请在棋盘中放上2个不同的第五子."), PlaceAt('B', 10, 10), PlaceAt('B', 3, 2),
      AlternativesSeen('W', 2), PromptTo('W', "(5) 请选择一个打点并继续下第六手棋."), PlaceAt('W', 3, 2),
      PlaceAt('W', 12, 2), SeenBoth(6)}},
    {"Soosorv", OPENING_RULES_ROOM, "索索夫规则", 1,
     {PromptTo('B', "(0) 请在棋盘上连续摆三颗棋子.对方有权交换."), PlaceAt('B', 7, 7), PlaceAt('B', 8, 6),
      PlaceAt('B', 9, 7), SeenBoth(3),
      PromptTo('W', "2.在棋盘任意位置落下一颗白子并声明第五手棋的打点数量(1-8).对方有权交换."), PlaceAt('W', 5, 10),
      CountOf('W', 2), SeenBoth(4), PromptTo('B', "(4) 对方提出第五手的打点数量为2个.您有权选择:"),
      PlaceAt('B', 10, 10), PlaceAt('B', 3, 2), AlternativesSeen('W', 2),
      PromptTo('W', "(5) 请选择一个打点并继续下第六手棋."), PlaceAt('W', 10, 10), PlaceAt('W', 12, 2), SeenBoth(6)}},
    {"Taraguchi", OPENING_RULES_ROOM, "塔拉-山口规则", 2,
     {PromptTo('B', "(0) 请在棋盘天元摆放第一颗棋子,对方有权交换."), PlaceAt('B', 7, 7), SeenBoth(1),
      PromptTo('W', "2.在棋盘中心3*3范围内摆放一颗棋子,对方有权交换."), PlaceAt('W', 8, 6), SeenBoth(2),
      PromptTo('B', "2.在棋盘中心5*5范围内摆放一颗棋子,对方有权交换."), PlaceAt('B', 9, 7), SeenBoth(3),
      PromptTo('W', "2.在棋盘中心7*7范围内摆放一颗棋子,对方有权交换."), PlaceAt('W', 5, 10), SeenBoth(4),
      NoTo('B', "你希望提供7个不同的第5子吗？"), PlaceAt('B', 10, 10), SeenBoth(5),
      PromptTo('W', "(5) 您有权选择交换."), PlaceAt('W', 12, 2), SeenBoth(6)}},
    // Each of the first five stones is placed alone and submitted.
    {"Alternating", OPENING_RULES_ROOM, "连换规则", 3,
     {PromptTo('B', "(0) 您有权选择:\n1.只下一手棋,并按提交按钮;"), PlaceAt('B', 7, 7), SubmitBy('B'), SeenBoth(1),
      PromptTo('W', "(1) 您有权选择:\n1.只下一手棋,并按提交按钮;"), PlaceAt('W', 8, 6), SubmitBy('W'), SeenBoth(2),
      PlaceAt('B', 9, 7), SubmitBy('B'), SeenBoth(3), PlaceAt('W', 5, 10), SubmitBy('W'), SeenBoth(4),
      PlaceAt('B', 10, 10), SubmitBy('B'), SeenBoth(5), PlaceAt('W', 12, 2), SeenBoth(6)}},
    {"Free", ORDINARY_ROOM, "无禁手规则", 7, {}},
    // White swaps after the first stone and plays on as Black; the other
    // player places the second stone as White.
    {"FreeOneSwap", ORDINARY_ROOM, "无禁手一手交换规则", 8,
     {PlaceAt('B', 7, 7), SeenBoth(1), PromptTo('W', "(1) 您有权交换."), SwapBy('W'), PlaceAt('W', 8, 6),
      SeenBoth(2), PlaceAt('B', 9, 7), SeenBoth(3), PlaceAt('W', 12, 2), SeenBoth(4)}},
    // The three stones go anywhere; White places one stone and submits it.
    {"FreeTwoSwaps", ORDINARY_ROOM, "无禁手两次交换规则", 9,
     {PromptTo('B', "(0) 请在棋盘上任意位置连续摆三颗棋子.对方有权交换."), PlaceAt('B', 1, 1), PlaceAt('B', 8, 6),
      PlaceAt('B', 9, 7), SeenBoth(3), PromptTo('W', "2.只下一手棋,并按提交按钮;"), PlaceAt('W', 5, 10),
      SubmitBy('W'), SeenBoth(4), PlaceAt('B', 10, 10), SeenBoth(5), PlaceAt('W', 12, 2), SeenBoth(6)}},
    // White's fourth stone stays in the central 5 x 5 and names the count.
    {"Shanghai", ORDINARY_ROOM, "上海规则", 4,
     {PromptTo('B', "(0) 请在棋盘上连续摆三颗棋子.对方有权交换."), PlaceAt('B', 7, 7), PlaceAt('B', 8, 6),
      PlaceAt('B', 9, 7), SeenBoth(3),
      PromptTo('W', "(3) 您有权选择:\n1.交换;\n2.在棋盘中心5*5范围内落下一颗白子并声明第五手棋的打点数量.对方有权交换."),
      PlaceAt('W', 6, 9), CountOf('W', 2), SeenBoth(4),
      PromptTo('B', "(4) 对方提出第五手的打点数量为2个.您有权选择:\n1.交换.\n2.在棋盘中放上2个不同的第五子."),
      PlaceAt('B', 10, 10), PlaceAt('B', 3, 2), AlternativesSeen('W', 2),
      PromptTo('W', "(5) 请选择一个打点并继续下第六手棋."), PlaceAt('W', 3, 2), PlaceAt('W', 12, 2), SeenBoth(6)},
     true},
    {"FreeAlternating", ORDINARY_ROOM, "无禁手连换规则", 10,
     {PromptTo('B', "(0) 您有权选择:\n1.只下一手棋,并按提交按钮;"), PlaceAt('B', 7, 7), SubmitBy('B'), SeenBoth(1),
      PromptTo('W', "(1) 您有权选择:\n1.只下一手棋,并按提交按钮;"), PlaceAt('W', 8, 6), SubmitBy('W'), SeenBoth(2),
      PlaceAt('B', 9, 7), SubmitBy('B'), SeenBoth(3), PlaceAt('W', 5, 10), SubmitBy('W'), SeenBoth(4),
      PlaceAt('B', 10, 10), SubmitBy('B'), SeenBoth(5), PlaceAt('W', 12, 2), SeenBoth(6)},
     true},
};

INSTANTIATE_TEST_SUITE_P(Rules, OpeningJourney, ::testing::ValuesIn(kOpenings),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TableJourney, PlainGameEndsWithFiveAndTheServiceKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  const auto firstBefore = AccountRecord("first01");
  const auto secondBefore = AccountRecord("second01");
  ASSERT_NO_FATAL_FAILURE(StartGame(""));

  // The first stone is timed from the click to both players' screens.
  const StoneLatency latency = StoneLatencyMs(*m_black, *m_white, {7, 7});
  ASSERT_GE(latency.mover, 0) << "the stone never reached the mover's screen";
  ASSERT_GE(latency.opponent, 0) << "the stone never reached the opponent's screen";
  std::cout << "click to stone on the mover's screen: " << latency.mover << " ms (goal: under 10 ms)\n"
            << "click to stone on the opponent's screen: " << latency.opponent << " ms (goal: under 16 ms)\n";
  RecordProperty("own_stone_latency_us", static_cast<int>(latency.mover * 1000));
  RecordProperty("stone_latency_us", static_cast<int>(latency.opponent * 1000));
  ASSERT_TRUE(WaitForStone(*m_white, 7, 7, 1));

  ASSERT_NO_FATAL_FAILURE(Play(*m_white, {0, 0}, 2));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 8}, {7, 9}, {7, 10}, {7, 11}}, {{0, 2}, {0, 4}, {0, 6}}));
  ASSERT_TRUE(WaitForResult(*m_black, 0));
  ASSERT_TRUE(WaitForResult(*m_white, 1));

  const auto games = Service().Database().Query(
      "SELECT g.result, g.end_reason, hex(g.moves), b.account FROM games g JOIN accounts b ON b.user_id = g.black_id");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0][0], "black");
  EXPECT_EQ(games[0][1], "3");  // five in a row
  // The moves as x, y, colour: Black's first, then White's.
  EXPECT_EQ(games[0][2].size(), 9u * 6);
  EXPECT_EQ(games[0][2].substr(0, 12), "070701000002");
  const bool firstWasBlack = games[0][3] == "first01";
  const auto firstAfter = AccountRecord("first01");
  const auto secondAfter = AccountRecord("second01");
  ASSERT_EQ(firstAfter.size(), 4u);
  ASSERT_EQ(secondAfter.size(), 4u);
  const auto& winnerBefore = firstWasBlack ? firstBefore : secondBefore;
  const auto& winnerAfter = firstWasBlack ? firstAfter : secondAfter;
  const auto& loserBefore = firstWasBlack ? secondBefore : firstBefore;
  const auto& loserAfter = firstWasBlack ? secondAfter : firstAfter;
  EXPECT_EQ(std::stoi(winnerAfter[0]) - std::stoi(winnerBefore[0]), 15);
  EXPECT_EQ(std::stoi(loserAfter[0]) - std::stoi(loserBefore[0]), 5);
  EXPECT_EQ(std::stoi(winnerAfter[1]) - std::stoi(winnerBefore[1]), 1);
  EXPECT_EQ(std::stoi(loserAfter[2]) - std::stoi(loserBefore[2]), 1);
}

TEST_F(TableJourney, ALookerOnAtAFinishedTableSeesHowTheGameEnded) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11}}, {{0, 0}, {0, 2}, {0, 4}, {0, 6}}));
  ASSERT_TRUE(WaitForResult(*m_black, 0));

  // A third player comes after the end and looks on at the table.
  HallmoorProcess* watcher = nullptr;
  ASSERT_NO_FATAL_FAILURE(watcher = &AddLookerOn());
  EXPECT_TRUE(WaitForStoneCount(*watcher, 9));
  EXPECT_TRUE(WaitForStone(*watcher, 7, 11, 1));
  EXPECT_TRUE(WaitForChatLine(*watcher, "连五胜,对局结束."));
}

TEST_F(TableJourney, AReturningPlayerAndALookerOnSeeTheColoursOfTheRunningGame) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}}, {{0, 0}}));
  for (HallmoorProcess* player : {m_first, m_second}) EXPECT_EQ(PanelKind(*player), 4);

  // A looker-on who comes to the running game.
  HallmoorProcess* watcher = nullptr;
  ASSERT_NO_FATAL_FAILURE(watcher = &AddLookerOn());
  EXPECT_TRUE(WaitForStoneCount(*watcher, 2));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return PanelKind(*watcher) == 4; })) << "the looker-on's panel";

  // The second player's program dies; started again, he logs on and his
  // game window takes the game up.
  m_second->Kill();
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return SitterAt(*m_first, 0, 1) == "Secondy"; }));
  ASSERT_TRUE(m_second->Start());
  ASSERT_TRUE(LogOn(*m_second, "second01", "secret456", false, true));
  ASSERT_TRUE(EnterRoom(*m_second, ORDINARY_ROOM));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FindBoard(*m_second).has_value(); }));
  EXPECT_TRUE(WaitForStoneCount(*m_second, 2));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return PanelKind(*m_second) == 4; })) << "the returning player's panel";
}

}  // namespace
