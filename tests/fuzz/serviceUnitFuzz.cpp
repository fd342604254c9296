// Feeds arbitrary bytes to the service's handlers: as the wire bytes of one
// client link of the logon server, and as a table's game commands to the
// referee (a rule from the first bytes, then {chair, sub, size, data}
// commands). Nothing may crash, and the referee must keep its own rules.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CPeerSession.h"
#include "service/CTableReferee.h"

namespace {

void FeedLogonServer(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  // The client's end: everything is sent, then its sending side closes, and
  // the replies are read away until the service closes.
  std::thread client([fd = ends[1], data, size]() {
    for (std::size_t at = 0; at < size;) {
      const ssize_t sent = send(fd, data + at, size - at, MSG_NOSIGNAL);
      if (sent <= 0) break;
      at += std::size_t(sent);
    }
    shutdown(fd, SHUT_WR);
    char sink[4096];
    while (recv(fd, sink, sizeof sink, 0) > 0) {
    }
    close(fd);
  });
  static CAccountBook book;
  static std::atomic<DWORD> online{0};
  static CLogonService logon(book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online);
  const std::atomic<bool> stopping{false};
  {
    CPeerSession session(ends[0], stopping);
    logon.Serve(session, 1000);
  }
  client.join();
}

void FeedReferee(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
  rule.cbRuleType = data[0] % (RULE_TYPE_COUNT + 1);
  rule.cbGameMode = data[1] % 8;
  rule.cbTimeMode = data[2] % 4;
  rule.wBaseMinutes = 1;
  rule.wPeriodMinutes = 1;
  rule.wPeriodMoves = 3;
  rule.wAddSeconds = 5;
  CTableReferee referee(0);
  referee.Start(rule, 0);
  DWORD now = 0;
  for (std::size_t at = 3; at + 3 <= size;) {
    const WORD chair = data[at] % 3;
    const WORD sub = data[at + 1];
    const std::size_t length = std::min<std::size_t>(data[at + 2] % 32, size - at - 3);
    const std::vector<BYTE> command(data + at + 3, data + at + 3 + length);
    at += 3 + length;
    now += 700;
    referee.OnCommand(chair, sub, command, now);
    referee.OnTick(now);
    for (const auto& out : referee.TakeOutgoing())
      if (out.chair != CTableReferee::NO_CHAIR && out.chair >= CTableReferee::CHAIR_COUNT) std::abort();
    if (referee.TakeOutcome() && referee.IsPlaying()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FeedLogonServer(data, size);
  FeedReferee(data, size);
  return 0;
}
