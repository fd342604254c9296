// Two players sit at one table and play games to their end; the service's
// database holds each game.

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "tests/journeys/TableJourney.h"

namespace {

// From a press on the mover's board to the stone on the opponent's screen:
// the opponent's display is read at a spot of the point that the stone
// covers and the grid does not.
double StoneLatencyMs(HallmoorProcess& mover, HallmoorProcess& opponent, const Move& move) {
  const auto moverBoard = FindBoard(mover);
  const auto opponentBoard = FindBoard(opponent);
  if (!moverBoard || !opponentBoard) return -1;
  const int cell = (opponentBoard->points.right - opponentBoard->points.left) / 14;
  const int spotX = opponentBoard->ScreenX(move.x) + cell / 5;
  const int spotY = opponentBoard->ScreenY(move.y) + cell / 5;
  const std::uint32_t empty = opponent.Display().PixelAt(spotX, spotY);
  const auto differs = [empty](std::uint32_t now) {
    int distance = 0;
    for (int shift : {0, 8, 16}) distance += std::abs(int((now >> shift) & 0xFF) - int((empty >> shift) & 0xFF));
    return distance > 90;
  };
  mover.Input().Press(moverBoard->ScreenX(move.x), moverBoard->ScreenY(move.y));
  const auto pressed = std::chrono::steady_clock::now();
  double latency = -1;
  while (std::chrono::steady_clock::now() - pressed < std::chrono::seconds(10)) {
    if (differs(opponent.Display().PixelAt(spotX, spotY))) {
      latency = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
      break;
    }
  }
  mover.Input().Release();
  return latency;
}

// One step of an opening, by the player who holds a colour at that moment.
struct OpeningStep {
  enum Kind { Place, Seen, Prompt, Swap, Submit } kind;
  char who;  // 'B' the player of Black, 'W' of White
  int x = 0, y = 0;  // Place: the point; Seen: how many stones
  std::string text;  // Prompt: a part of the prompt
};

OpeningStep PlaceAt(char who, int x, int y) { return {OpeningStep::Place, who, x, y, {}}; }
OpeningStep SeenBoth(int stones) { return {OpeningStep::Seen, 'B', stones, 0, {}}; }
OpeningStep PromptTo(char who, std::string text) { return {OpeningStep::Prompt, who, 0, 0, std::move(text)}; }
OpeningStep SwapBy(char who) { return {OpeningStep::Swap, who, 0, 0, {}}; }
OpeningStep SubmitBy(char who) { return {OpeningStep::Submit, who, 0, 0, {}}; }

// The steps of a rule's opening, ending with Black to move; then Black makes
// five along row 12 while White plays down column 14.
struct OpeningCase {
  const char* name;
  const char* rule;
  int code;
  std::vector<OpeningStep> steps;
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
    }
  }
};

TEST_P(OpeningJourney, OpeningProcedureThenFive) {
  const OpeningCase& opening = GetParam();
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(opening.rule));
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
    {"Free", "无禁手规则", 7, {}},
    // White swaps after the first stone and plays on as Black; the other
    // player places the second stone as White.
    {"FreeOneSwap", "无禁手一手交换规则", 8,
     {PlaceAt('B', 7, 7), SeenBoth(1), PromptTo('W', "(1) 您有权交换."), SwapBy('W'), PlaceAt('W', 8, 6),
      SeenBoth(2), PlaceAt('B', 9, 7), SeenBoth(3), PlaceAt('W', 12, 2), SeenBoth(4)}},
    // The three stones go anywhere; White places one stone and submits it.
    {"FreeTwoSwaps", "无禁手两次交换规则", 9,
     {PromptTo('B', "(0) 请在棋盘上任意位置连续摆三颗棋子.对方有权交换."), PlaceAt('B', 1, 1), PlaceAt('B', 8, 6),
      PlaceAt('B', 9, 7), SeenBoth(3), PromptTo('W', "2.只下一手棋,并按提交按钮;"), PlaceAt('W', 5, 10),
      SubmitBy('W'), SeenBoth(4), PlaceAt('B', 10, 10), SeenBoth(5), PlaceAt('W', 12, 2), SeenBoth(6)}},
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

  // The first stone is timed from the click to the opponent's screen.
  const double latency = StoneLatencyMs(*m_black, *m_white, {7, 7});
  ASSERT_GE(latency, 0) << "the stone never reached the opponent's screen";
  std::cout << "click to stone on the opponent's screen: " << latency << " ms (goal: under 16 ms)\n";
  RecordProperty("stone_latency_us", static_cast<int>(latency * 1000));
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

}  // namespace
