// Feeds arbitrary bytes to the service's handlers: as the wire bytes of one
// client link of the logon server, as the units of an administrator's link
// to a game room after its logon ({main selector, sub, size, data} units),
// and as a table's game commands to the referee (a rule from the first
// bytes, then {chair, sub, size, data} commands). Nothing may crash, the
// room must let the user go when his link ends, and the referee must keep
// its own rules.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/netharbor/WireFormat.h"
#include "platform/quilstone/CMD5.h"
#include "protocol/GameServerRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CPeerSession.h"
#include "service/CRoomStanding.h"
#include "service/CTableReferee.h"
#include "tests/service/ServiceLogon.h"

namespace {


// Sends the bytes on one end of a link and reads the replies away until
// the other end closes; the service serves the other end meanwhile.
void RunLink(const std::vector<BYTE>& bytes, const std::function<void(CPeerSession&)>& serve) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  std::thread client([fd = ends[1], &bytes]() {
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t sent = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (sent <= 0) break;
      at += std::size_t(sent);
    }
    shutdown(fd, SHUT_WR);
    char sink[4096];
    while (recv(fd, sink, sizeof sink, 0) > 0) {
    }
    close(fd);
  });
  const std::atomic<bool> stopping{false};
  {
    CPeerSession session(ends[0], stopping);
    serve(session);
  }
  client.join();
}

void AppendUnit(std::vector<BYTE>& bytes, WORD main, WORD sub, const BYTE* data, std::size_t size) {
  const std::size_t at = bytes.size();
  bytes.resize(at + wire::UNIT_HEAD_SIZE + size);
  wire::EncodeUnit(bytes.data() + at, main, sub, data, size);
}

void FeedGameRoom(const std::uint8_t* data, std::size_t size) {
  static CAccountBook book;
  static const DWORD userId = [] {
    const DWORD id = book.SetAccount(u"fuzz", u"fuzz-password", u"fuzz")->userId;
    CRoomStanding(book.Database()).SetMaster(id, 4, 0xFFFFFFFF);
    return id;
  }();
  static std::atomic<DWORD> online{0};
  static CGameRoom room(book, online);
  tagRoomLogonUserID logon{};
  logon.dwUserID = userId;
  const std::u16string digest = CMD5::PasswordDigest(u"fuzz-password");
  std::memcpy(logon.szPassword, digest.data(), digest.size() * sizeof(char16_t));
  std::vector<BYTE> bytes;
  AppendUnit(bytes, MDM_GR_LOGON, SUB_GR_LOGON_USERID, reinterpret_cast<const BYTE*>(&logon), sizeof logon);
  constexpr WORD kMains[] = {MDM_GR_LOGON, MDM_GR_USER, MDM_GR_MANAGE, MDM_GR_GAME, MDM_GR_FRAME};
  for (std::size_t at = 0; at + 3 <= size;) {
    const WORD main = kMains[data[at] % std::size(kMains)];
    // The trumpet is the one sub-command above 255.
    const WORD sub = main == MDM_GR_USER && data[at + 1] == 255 ? 1305 : data[at + 1];
    const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
    AppendUnit(bytes, main, sub, data + at + 3, length);
    at += 3 + length;
  }
  RunLink(bytes, [](CPeerSession& session) { room.Serve(session, 1000); });
  // A user whose link ended is gone: he plays no game that would keep him.
  if (online.load() != 0) std::abort();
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

void FeedLogonServer(const std::uint8_t* data, std::size_t size) {
  static CAccountBook book;
  static const bool ready = book.SetAccount(u"fuzz", u"fuzz-password", u"fuzz").has_value();
  if (!ready) std::abort();
  static std::atomic<DWORD> online{0};
  static CLogonService logon(book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online);
  // Logged on first, so that the bytes reach the lobby services too.
  const std::vector<BYTE> request = LogonRequest(u"fuzz", u"fuzz-password");
  std::vector<BYTE> bytes;
  AppendUnit(bytes, MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, request.data(), request.size());
  bytes.insert(bytes.end(), data, data + size);
  RunLink(bytes, [](CPeerSession& session) { logon.Serve(session, 1000); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FeedLogonServer(data, size);
  FeedGameRoom(data, size);
  FeedReferee(data, size);
  return 0;
}
