// The rules engine's cost per stone on a replayed 60-move game:
// PlaceStone and Undo(1), which bring Black's forbidden points up to date
// point by point, beside the plain scan of every point on the same
// positions.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "rules/CGameLogic.h"

namespace {

// A legal 60-move game, Black first, with no five and no stone on a
// forbidden point. Columns a..o are x 0..14, rows 1..15 are y 0..14.
constexpr const char* kGame =
    "h8 g8 i8 f9 j7 k7 k8 i7 i9 i10 "
    "e10 h7 e11 h11 f12 j6 j9 e8 l8 g9 "
    "g13 e13 d13 i11 e14 c13 g11 e15 j11 e7 "
    "m8 d14 h6 g14 f10 m7 h13 c12 n7 d10 "
    "b11 h12 i5 l6 k9 m6 g10 h15 f8 d11 "
    "j4 a12 k4 n8 i4 h9 f15 g6 a13 d7";

struct Move {
  BYTE x;
  BYTE y;
  BYTE colour;
};

const std::vector<Move>& Game() {
  static const std::vector<Move> moves = [] {
    std::vector<Move> parsed;
    std::istringstream in(kGame);
    std::string word;
    while (in >> word) {
      const BYTE colour = parsed.size() % 2 == 0 ? STONE_BLACK : STONE_WHITE;
      parsed.push_back({BYTE(word[0] - 'a'), BYTE(std::stoi(word.substr(1)) - 1), colour});
    }
    return parsed;
  }();
  return moves;
}

// Plays the first n moves; false when one of them is refused or ends the game.
bool Replay(CGameLogic& logic, std::size_t n) {
  logic.InitGameLogic();
  for (std::size_t i = 0; i < n; ++i) {
    const Move& m = Game()[i];
    if (logic.PlaceStone(m.x, m.y, m.colour) != i + 1 || logic.m_nLastResult != 0) return false;
  }
  return true;
}

// Replay, or the benchmark skipped with an error when the game fails.
bool ReplayFor(benchmark::State& state, CGameLogic& logic, std::size_t n) {
  if (Replay(logic, n)) return true;
  state.SkipWithError("the game is not legal");
  return false;
}

void SetPerStone(benchmark::State& state, std::int64_t stonesPerIteration) {
  state.counters["per_stone"] = benchmark::Counter(double(stonesPerIteration),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The whole game: 60 PlaceStone calls per iteration.
void BM_PlaceStoneGame(benchmark::State& state) {
  CGameLogic logic;
  if (Game().size() != 60 || !Replay(logic, 60)) {
    state.SkipWithError("the game is not legal");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    logic.InitGameLogic();
    state.ResumeTiming();
    for (const Move& m : Game()) benchmark::DoNotOptimize(logic.PlaceStone(m.x, m.y, m.colour));
  }
  SetPerStone(state, 60);
}
BENCHMARK(BM_PlaceStoneGame)->Unit(benchmark::kMicrosecond);

// The stone with move number N on the position before it.
void BM_PlaceStoneAt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  CGameLogic logic;
  if (!ReplayFor(state, logic, n - 1)) return;
  const Move& m = Game()[n - 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(logic.PlaceStone(m.x, m.y, m.colour));
    state.PauseTiming();
    logic.Undo(1);
    state.ResumeTiming();
  }
  SetPerStone(state, 1);
}
BENCHMARK(BM_PlaceStoneAt)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// Undo(1) of the last stone with N stones on the board.
void BM_Undo1(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  CGameLogic logic;
  if (!ReplayFor(state, logic, n)) return;
  const Move& m = Game()[n - 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(logic.Undo(1));
    state.PauseTiming();
    logic.PlaceStone(m.x, m.y, m.colour);
    state.ResumeTiming();
  }
  SetPerStone(state, 1);
}
BENCHMARK(BM_Undo1)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// The plain scan of every point with N stones on the board.
void BM_FullScan(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  CGameLogic logic;
  if (!ReplayFor(state, logic, n)) return;
  CForbiddenPointFinder& finder = logic.m_ForbiddenPointFinder;
  const int listed = finder.m_nForbiddenPoints;
  for (auto _ : state) {
    finder.ScanForbiddenPoints();
    benchmark::DoNotOptimize(finder.m_nForbiddenPoints);
  }
  if (finder.m_nForbiddenPoints != listed) state.SkipWithError("the scan finds another list");
  state.counters["forbidden"] = double(listed);
  SetPerStone(state, 1);
}
BENCHMARK(BM_FullScan)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
