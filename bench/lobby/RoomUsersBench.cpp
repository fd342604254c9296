// A room entered over loopback and fed a scripted game server's records
// through its socket: many seated users entering then leaving, and the
// table grid of the largest room. Each figure is the wall time until the
// room has handled the last record. Run it on Xvfb or a desktop for the
// figures with a display; without DISPLAY they are the headless ones.
//
// Figures of a release build on the development machine:
//   users entering then leaving      750      1500     3000      12000
//     on Xvfb, every seat repainted  2921 ms  7014 ms  16217 ms  -
//     on Xvfb, now                   211 ms   193 ms   219 ms    615 ms
//     headless, every seat repainted 981 ms   1758 ms  3519 ms   -
//     headless, now                  82 ms    88 ms    143 ms    502 ms
//   tables in the grid               1024     16384    65535
//     on Xvfb, before                70 ms    368 ms   2505 ms
//     on Xvfb, now                   56 ms    108 ms   197 ms
//     headless, before               43 ms    348 ms   2308 ms
//     headless, now                  37 ms    53 ms    179 ms

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/win32/Utf.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

constexpr DWORD FIRST_USER_ID = 10000;

// The room's logon replies with a grid of that many two-chair tables.
std::vector<tagRoomUnit> RepliesWithTables(WORD tables) {
  std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
  const peer::tagRoomConfig config{tables, 2, 0, 0};
  replies[1].data = Bytes(config);
  return replies;
}

// A loaded machine may need far longer than one test's wait.
bool WaitLong(const std::function<bool()>& done) {
  for (int round = 0; round < 20; ++round)
    if (PumpUntil(done)) return true;
  return false;
}

// The room handled everything queued before this marker.
bool Sync(ScriptedGameServer& server, RoomFixture& lobby, const std::u16string& marker) {
  server.Queue(1000, 1, SystemLineRecord(marker));
  return WaitLong([&]() { return lobby.log.HasLine(marker); });
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Users seated two to a table enter, then all leave.
void BM_RoomSeatedUsersJoinLeave(benchmark::State& state) {
  const DWORD users = DWORD(state.range(0));
  for (auto _ : state) {
    RoomFixture lobby;
    ScriptedGameServer server;
    server.SetLogonReplies(RepliesWithTables(WORD(users / 2 + 1)));
    CTestRoom* room = lobby.Enter(server.GetPort());
    if (room == nullptr || !lobby.WaitStatus(ServiceStatus_ServiceIng)) {
      state.SkipWithError("the room was not entered");
      return;
    }
    const DWORD before = room->GetParts().context.GetPlazaRosterly()->GetActiveUserCount();
    const auto start = std::chrono::steady_clock::now();
    for (DWORD i = 0; i < users; ++i)
      server.Queue(3, 100, UserEnterRecord(FIRST_USER_ID + i, WORD(i / 2), WORD(i % 2), peer::US_SIT,
                                           u"u" + Utf16FromUtf8(std::to_string(i))));
    const bool entered = Sync(server, lobby, u"entered");
    const double enterSeconds = Seconds(start);
    const DWORD seated = room->GetParts().context.GetPlazaRosterly()->GetActiveUserCount() - before;
    for (DWORD i = 0; i < users; ++i)
      server.Queue(3, 104, UserStatusRecord(FIRST_USER_ID + i, 0xFFFF, 0xFFFF, peer::US_GONE, {}, {}));
    const bool left = Sync(server, lobby, u"left");
    const double total = Seconds(start);
    if (!entered || !left || seated != users || room->GetParts().context.GetPlazaRosterly()->GetActiveUserCount() != before) {
      state.SkipWithError("the room did not handle every record");
      return;
    }
    state.SetIterationTime(total);
    state.counters["enter_s"] = enterSeconds;
    state.counters["leave_s"] = total - enterSeconds;
  }
}
BENCHMARK(BM_RoomSeatedUsersJoinLeave)
    ->Arg(750)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(12000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From the room logon until the room is in service, its grid laid out.
void BM_RoomTableGrid(benchmark::State& state) {
  const WORD tables = WORD(state.range(0));
  for (auto _ : state) {
    RoomFixture lobby;
    ScriptedGameServer server;
    server.SetLogonReplies(RepliesWithTables(tables));
    const auto start = std::chrono::steady_clock::now();
    CTestRoom* room = lobby.Enter(server.GetPort());
    if (room == nullptr || !lobby.WaitStatus(ServiceStatus_ServiceIng) || !Sync(server, lobby, u"grid")) {
      state.SkipWithError("the room was not entered");
      return;
    }
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_RoomTableGrid)
    ->Arg(1024)
    ->Arg(16384)
    ->Arg(65535)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
