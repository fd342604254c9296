// Resident memory that open whisper windows cost: a room entered over
// loopback, then one whisper from each of as many senders as the room
// keeps windows for, each window popping up. Run it on Xvfb or a desktop
// for the figures with a display; without DISPLAY they are the headless
// ones. The counter is the growth of VmRSS per window.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "bench/ResidentMemory.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

constexpr DWORD FIRST_SENDER_ID = 5000;

int OpenWhisperWindows(CTestRoom& room) {
  int open = 0;
  for (int i = 0; i < room.GetWhisperWindows().m_nElementCount; ++i)
    if (room.GetWhisperWindows().m_pData[i]->GetSafeHwnd() != nullptr) ++open;
  return open;
}

void BM_ResidentPerWhisperWindow(benchmark::State& state) {
  constexpr int windows = CServerViewItem::MAX_WHISPER_WINDOWS;
  for (auto _ : state) {
    CParameterGlobal parameters;
    parameters.DefaultParameter();
    parameters.m_bAutoSaveWhisper = 0;
    parameters.m_bWhisperPopup = 1;
    RoomFixture lobby;
    ScriptedGameServer server;
    server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
    CTestRoom* room = lobby.Enter(server.GetPort());
    if (room == nullptr || !lobby.WaitStatus(ServiceStatus_ServiceIng)) {
      state.SkipWithError("the room was not entered");
      return;
    }
    for (int i = 0; i < windows; ++i)
      room->Receive(3, 100, UserEnterRecord(FIRST_SENDER_ID + i, 0xFFFF, 0xFFFF, peer::US_FREE,
                                            u"s" + Utf16FromUtf8(std::to_string(i))));
    // The room window itself is painted before the first figure.
    PumpMessagesUntil([] { return false; }, 500);
    const double before = ResidentMb(getpid());
    for (int i = 0; i < windows; ++i) {
      room->Receive(3, 223, WhisperRecord(FIRST_SENDER_ID + i, OWN_USER_ID, u"你好"));
      PumpPendingMessages();
    }
    PumpMessagesUntil([] { return false; }, 500);
    const double after = ResidentMb(getpid());
    if (OpenWhisperWindows(*room) != windows) {
      state.SkipWithError("not every sender opened a window");
      return;
    }
    state.counters["windows"] = windows;
    state.counters["resident_MB"] = after;
    state.counters["MB_per_window"] = (after - before) / windows;
  }
}
BENCHMARK(BM_ResidentPerWhisperWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
