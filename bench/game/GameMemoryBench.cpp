// Memory of game windows over a session, each figure in a child process of
// its own (run on Xvfb or a desktop):
// - one game window that plays N games in a row;
// - K game windows opened, each playing a game, and closed again.
// Each reports the resident memory (VmRSS) and the heap in use after the
// first round and after the last, and their growth per round after the
// first: what a round leaves behind.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/MeasureInChild.h"
#include "bench/ResidentMemory.h"
#include "platform/mfc/TemporaryWrappers.h"
#include "platform/win32/MessageLoop.h"
#include "tests/game/GameTable.h"

namespace fs = std::filesystem;

namespace {

struct Usage {
  double residentMb;
  double heapMb;
};

Usage UsageNow() {
  malloc_trim(0);
  return Usage{ResidentMb(getpid()), double(mallinfo2().uordblks) / (1024.0 * 1024.0)};
}

struct Rounds {
  Usage first;
  Usage last;
};

// A rule proposal, a game of nine stones to Black's five, the result.
void PlayOneGame(GameTable& table) {
  const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 2, TIME_MODE_ABSOLUTE, 10);
  table.FreeScene(rule);
  table.Frame().KillGameClock(IDI_IDLE_CLOCK);
  table.View().m_DlgRuleOption.DestroyDialog();
  table.Game(SUB_S_GAME_START, MakeStart(rule));
  PlayToFive(table);
  table.Game(SUB_S_GAME_END, FiveEnd());
  table.Advance(3000);
  // What the program's loop frees once it is idle.
  DeleteTemporaryWrappers();
}

void ShowTable(GameTable& table) {
  ::SetWindowPos(table.Frame().GetGameFrameWnd(), nullptr, 0, 0, 1180, 860, SWP_NOZORDER | SWP_SHOWWINDOW);
  PumpPendingMessages();
}

void Report(benchmark::State& state, const Rounds& rounds, int count) {
  const double later = count > 1 ? count - 1 : 1;
  state.counters["first_resident_MB"] = rounds.first.residentMb;
  state.counters["last_resident_MB"] = rounds.last.residentMb;
  state.counters["resident_KB_per_round"] = (rounds.last.residentMb - rounds.first.residentMb) * 1024 / later;
  state.counters["first_heap_MB"] = rounds.first.heapMb;
  state.counters["last_heap_MB"] = rounds.last.heapMb;
  state.counters["heap_KB_per_round"] = (rounds.last.heapMb - rounds.first.heapMb) * 1024 / later;
}

// The settings stay out of the user's profile.
struct SettingsFolder {
  SettingsFolder() {
    std::string pattern = (fs::temp_directory_path() / "kestrimo-game-memory-XXXXXX").string();
    root = mkdtemp(pattern.data());
    setenv("KESTRIMO_CONFIG_DIR", root.c_str(), 1);
  }
  ~SettingsFolder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
};

// Plays `round` range(0) times in a child process.
template <class Round>
void MeasureRounds(benchmark::State& state, Round round) {
  const int count = int(state.range(0));
  for (auto _ : state) {
    SettingsFolder folder;
    const auto rounds = MeasureInChild([&] {
      Rounds measured{};
      for (int time = 1; time <= count; ++time) {
        round();
        if (time == 1) measured.first = UsageNow();
      }
      measured.last = UsageNow();
      return measured;
    });
    if (rounds) Report(state, *rounds, count);
  }
}

void BM_GamesInOneWindow(benchmark::State& state) {
  std::optional<GameTable> table;
  MeasureRounds(state, [&table] {
    if (!table) {
      table.emplace();
      ShowTable(*table);
    }
    PlayOneGame(*table);
  });
}
BENCHMARK(BM_GamesInOneWindow)->Arg(17)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowsOpenedAndClosed(benchmark::State& state) {
  MeasureRounds(state, [] {
    GameTable table;
    ShowTable(table);
    PlayOneGame(table);
  });
}
BENCHMARK(BM_WindowsOpenedAndClosed)->Arg(17)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
