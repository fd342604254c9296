// The service's part of a stone's way: from the mover's link, through the
// referee, to the opponent's link, on loopback with real sockets. The
// client's own handling and drawing are not in this figure.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/SeatRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLoopbackServer.h"
#include "tests/service/ServiceLogon.h"

namespace {

template <class T>
std::vector<BYTE> Bytes(const T& record) {
  std::vector<BYTE> bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

std::unique_ptr<RawClient> Enter(WORD port, DWORD userId, const std::u16string& password, WORD chair) {
  auto client = std::make_unique<RawClient>(port);
  client->SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, RoomLogonRequest(userId, password));
  client->WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH);
  tagUserSitDown seat{};
  seat.wChairID = chair;
  client->SendUnit(MDM_GR_USER, SUB_GR_USER_SITDOWN, Bytes(seat));
  return client;
}

// Both players ready under a rule without forbidden points.
void StartGame(RawClient& black, RawClient& white) {
  CMD_C_UserReady ready{};
  ready.GameRuleInfo = CGameRoom::RoomDefaultRule();
  ready.GameRuleInfo.cbRuleType = 7;
  black.SendUnit(200, 2, Bytes(ready));
  white.SendUnit(200, 2, Bytes(ready));
  black.WaitUnit(100, SUB_S_GAME_START);
  white.WaitUnit(100, SUB_S_GAME_START);
}

void BM_StoneReachesTheOpponent(benchmark::State& state) {
  CAccountBook book;
  const DWORD blackId = book.SetAccount(u"black", u"pw-black", u"黑")->userId;
  const DWORD whiteId = book.SetAccount(u"white", u"pw-white", u"白")->userId;
  std::atomic<DWORD> online{0};
  CGameRoom room(book, online);
  // The benchmark sends far faster than a person: no rate limit here.
  CLoopbackServer server([&room](CPeerSession& session) {
    session.SetUnitsPerSecond(1 << 30);
    room.Serve(session, 600000);
  });
  auto black = Enter(server.GetPort(), blackId, u"pw-black", 0);
  auto white = Enter(server.GetPort(), whiteId, u"pw-white", 1);
  StartGame(*black, *white);
  // Black on even points, White on odd ones: no stone has a neighbour of
  // its colour, so no game ends by itself; 98 moves, then a new game.
  BYTE move = 0;
  for (auto _ : state) {
    const bool blackMoves = move % 2 == 0;
    const BYTE k = BYTE(move / 2);
    const BYTE x = BYTE(blackMoves ? 2 * (k % 8) : 2 * (k % 7) + 1);
    const BYTE y = BYTE(blackMoves ? 2 * (k / 8) : 2 * (k / 7) + 1);
    RawClient& mover = blackMoves ? *black : *white;
    RawClient& opponent = blackMoves ? *white : *black;
    mover.SendUnit(100, SUB_C_PLACE_STONE, {x, y, BYTE(blackMoves ? 1 : 2), BYTE(move + 1)});
    if (!opponent.WaitUnit(100, SUB_S_PLACE_STONE)) {
      state.SkipWithError("the stone did not arrive");
      break;
    }
    state.PauseTiming();
    mover.WaitUnit(100, SUB_S_PLACE_STONE);
    if (++move == 98) {
      move = 0;
      black->SendUnit(100, SUB_C_RESIGN);
      black->WaitUnit(100, SUB_S_GAME_END);
      white->WaitUnit(100, SUB_S_GAME_END);
      StartGame(*black, *white);
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoneReachesTheOpponent)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
