// Resident memory of the lobby, on the display of the environment (run it
// on Xvfb or a desktop; without DISPLAY the figures are the headless ones):
// - the program itself at its logon window (target: at most 25 MB);
// - the main window with one room and three game windows, built in a child
//   process of this program (target: at most 50 MB);
// - the same after a game window of that room was opened and closed again
//   K times, and what each time added.
// Each figure is VmRSS, read once the windows have been shown and painted.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/MeasureInChild.h"
#include "bench/ResidentMemory.h"
#include "bench/lobby/ProgramFolders.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/TerminationSignals.h"
#include "tests/lobby/QuietRoom.h"

namespace fs = std::filesystem;

namespace {


void PumpFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    PumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void BM_ResidentAtTheLogonWindow(benchmark::State& state) {
  for (auto _ : state) {
    ProgramFolders folders;
    const pid_t child = fork();
    if (child == 0) {
      execl(HALLMOOR_PROGRAM, HALLMOOR_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    const fs::path lock = folders.root / "work" / "Animation" / "ui" / "bgsn.bgsn";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(lock) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The logon window is shown and painted on the first loop turns.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["resident_MB"] = ResidentMb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
}
BENCHMARK(BM_ResidentAtTheLogonWindow)->Iterations(1)->Unit(benchmark::kMillisecond);


// In the child: the main window with one room, where a game window is
// opened and closed `reopened` times, then three game windows are opened;
// the resident memory in MB after the first close, the last and at the end.
struct Resident {
  double afterFirstClose;
  double afterLastClose;
  double atTheEnd;
};

Resident RoomAndGames(int reopened) {
  // Nobody is there to answer the logon window's failure box.
  SetAnsweringModalsAtOnce(true);
  Resident mb{-1, -1, -1};
  {
    CGlobalUserInfo info;
    CPlatformEvent events;
    CPlatformFrame frame;
    frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
    events.RegisterEventWnd(frame);
    events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
    auto* room = new CQuietRoom(1);
    room->Create(IDD_SERVER_VIEW_ITEM, &frame);
    frame.GetRooms().ActiveServerViewItem(room);
    for (int time = 1; time <= reopened; ++time) {
      CGameFrame* game = frame.GetGameFrames().CreateGameFrame(room, 4);
      PumpFor(std::chrono::milliseconds(200));
      frame.GetGameFrames().DeleteGameFrame(game);
      PumpFor(std::chrono::milliseconds(50));
      if (time == 1) mb.afterFirstClose = ResidentMb(getpid());
      mb.afterLastClose = ResidentMb(getpid());
    }
    for (WORD table = 1; table <= 3; ++table) frame.GetGameFrames().CreateGameFrame(room, table);
    PumpFor(std::chrono::seconds(2));
    mb.atTheEnd = ResidentMb(getpid());
  }
  return mb;
}

void BM_ResidentWithARoomAndThreeGames(benchmark::State& state) {
  for (auto _ : state) {
    ProgramFolders folders;
    state.counters["resident_MB"] = MeasureInChild([] { return RoomAndGames(0); }).value_or(Resident{-1, -1, -1}).atTheEnd;
  }
}
BENCHMARK(BM_ResidentWithARoomAndThreeGames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterGameWindowsClosed(benchmark::State& state) {
  const int reopened = int(state.range(0));
  for (auto _ : state) {
    ProgramFolders folders;
    const auto mb = MeasureInChild([reopened] { return RoomAndGames(reopened); });
    if (!mb) continue;
    state.counters["resident_MB"] = mb->atTheEnd;
    state.counters["after_first_close_MB"] = mb->afterFirstClose;
    state.counters["after_last_close_MB"] = mb->afterLastClose;
    state.counters["KB_per_close"] = (mb->afterLastClose - mb->afterFirstClose) * 1024 / (reopened - 1);
  }
}
BENCHMARK(BM_ResidentAfterGameWindowsClosed)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
