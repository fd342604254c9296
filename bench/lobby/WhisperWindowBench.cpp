// Resident memory that open whisper windows cost: a room entered over
// loopback, then twenty whispers from each of as many senders as the room
// keeps windows for; every sender's window opens. The case runs in a child
// process of its own. Run it on Xvfb or a desktop for the figures with a
// display; without DISPLAY they are the headless ones.
//
// Figures of a release build on the development machine: MB per window,
// and the resident memory of the whole child.
//                                          per window   whole
//   headless, hidden windows kept pixels   1.5          62
//   headless, now                          1.5          50
//   on Xvfb, SDL kept a copy of pictures   2.8          79
//   on Xvfb, now                           1.5          49
// A shown window's own picture (its size times four bytes, 1.35 MB) is
// most of it. Pictures are shared between the windows. The drop in the
// whole comes from hidden windows, which no longer hold a picture, and,
// with a display, from the presenter, which no longer copies them.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bench/MeasureInChild.h"
#include "bench/ResidentMemory.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

constexpr DWORD FIRST_SENDER_ID = 5000;
constexpr int LINES_PER_SENDER = 20;

struct tagWhisperFigures {
  double before = -1;
  double after = -1;
  int windows = 0;
};

int OpenWhisperWindows(CTestRoom& room) {
  int open = 0;
  for (int i = 0; i < room.GetParts().whispers.GetWhisperWindows().m_nElementCount; ++i)
    if (room.GetParts().whispers.GetWhisperWindows().m_pData[i]->GetSafeHwnd() != nullptr) ++open;
  return open;
}

void Settle() { PumpMessagesUntil([] { return false; }, 500); }

tagWhisperFigures MeasureWhisperWindows() {
  tagWhisperFigures figures;
  CParameterGlobal parameters;
  parameters.DefaultParameter();
  parameters.m_bAutoSaveWhisper = 0;
  parameters.m_bWhisperPopup = 1;
  RoomFixture lobby;
  ScriptedGameServer server;
  server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
  CTestRoom* room = lobby.Enter(server.GetPort());
  if (room == nullptr || !lobby.WaitStatus(ServiceStatus_ServiceIng))
    return figures;
  constexpr int senders = CRoomWhispers::MAX_WINDOWS;
  for (int i = 0; i < senders; ++i)
    room->Receive(3, 100, UserEnterRecord(FIRST_SENDER_ID + i, 0xFFFF, 0xFFFF, peer::US_FREE,
                                          u"s" + Utf16FromUtf8(std::to_string(i))));
  // The room window itself is painted before the first figure.
  Settle();
  figures.before = ResidentMb(getpid());
  for (int line = 0; line < LINES_PER_SENDER; ++line) {
    for (int i = 0; i < senders; ++i) {
      room->Receive(3, 223, WhisperRecord(FIRST_SENDER_ID + i, OWN_USER_ID,
                                          u"你好，第 " + Utf16FromUtf8(std::to_string(line)) + u" 句"));
      PumpPendingMessages();
    }
  }
  Settle();
  figures.after = ResidentMb(getpid());
  figures.windows = OpenWhisperWindows(*room);
  return figures;
}

void BM_ResidentPerWhisperWindow(benchmark::State& state) {
  for (auto _ : state) {
    const tagWhisperFigures figures = MeasureInChild(MeasureWhisperWindows).value_or(tagWhisperFigures{});
    if (figures.windows != CRoomWhispers::MAX_WINDOWS) {
      state.SkipWithError("not every sender opened a window");
      return;
    }
    state.counters["windows"] = figures.windows;
    state.counters["resident_MB"] = figures.after;
    state.counters["MB_per_window"] = (figures.after - figures.before) / figures.windows;
  }
}
BENCHMARK(BM_ResidentPerWhisperWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
