/*
 * Runs the game room and the logon service behind loopback servers and drives them with raw socket
 * clients, to see which links are kept, which are dropped and what is logged. A client's units go
 * through a server to a peer session and on to the service, and the answers come back through the
 * session's output queue. The fixture holds the accounts, both services and a captured log, while
 * each test starts the servers it needs. Time limits are tested on a virtual clock that a test
 * stops and moves on by hand, while the waiting for threads runs on real time. A few tests use a
 * session or a log alone, without any server.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/netharbor/WireFormat.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Utf.h"
#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLinkLog.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CRoomServerOutput.h"
#include "service/DemoOutfit.h"
#include "tests/StateWait.h"
#include "tests/service/HallLine.h"
#include "tests/service/RawClient.h"
#include "tests/service/ServiceLogon.h"

namespace {

// Sent as unit 1/4, which the logon server answers with unit 1/103. The tests wait for that answer
// as the sign that a link is being served.
const std::vector<BYTE> kVersion = {0x00, 0x25, 0x00, 0x01, 3};
// Longer than any test runs: only the limits under test end a link.
constexpr int IDLE_MS = 600000;
// A receive buffer as small as the system gives.
constexpr int SMALL_RECEIVE = 4096;

// The lines a log wrote, for the tests to look through.
class CCapturedLog {
public:
  // Link threads call this while the test reads, hence the lock. The lambda touches m_Lock and
  // m_Lines only when a line is written, so it does no harm that they are declared after the log.
  // The servers that write here are locals of the tests and go before the fixture does.
  CLinkLog log{[this](const std::string& line) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Lines.push_back(line);
  }};
  // Waits for the line that the link's thread writes as it ends.
  bool WaitFor(const std::string& part) {
    // The lock is taken afresh for each look and not held over the wait, or the link's thread
    // could never add the line.
    return PollUntil([&] { return Holds(part); });
  }
  std::vector<std::string> Lines() {
    // Hands out a copy, so the caller can walk through it while links go on writing.
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Lines;
  }

private:
  bool Holds(const std::string& part) {
    // Looks for the part anywhere in a line and takes nothing away, so one line can satisfy
    // several waits.
    std::lock_guard<std::mutex> guard(m_Lock);
    return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  std::mutex m_Lock;
  std::vector<std::string> m_Lines;
};

// Each room test runs with the links on threads of their own and with all
// of them read by the server's event loop.
class ServiceTransportTest : public ::testing::TestWithParam<CPeerSession::Reader> {
protected:
  ServiceTransportTest() {
    m_dwAlice = m_Accounts.SetAccount(u"alice", u"white-stone", u"爱丽丝")->userId;
    m_dwBob = m_Accounts.SetAccount(u"bob", u"black-stone", u"鲍勃")->userId;
    // Level 1: Bob may talk in the hall.
    DemoOutfit::Equip(m_Accounts.Database(), m_dwBob);
  }
  // The virtual clock is shared by the whole process. Turning it off here also covers a test that
  // an ASSERT ended early.
  void TearDown() override { SetVirtualClock(false); }

  // The room as the service serves it, without a rate limit for the
  // chatter and with idle links kept.
  std::unique_ptr<CLoopbackServer> ServeRoom() {
    // The event loop is given the room itself and no idle limit, so the limit is set on the room.
    // A link on its own thread gets the same limit as an argument of Serve.
    m_Room.SetSilence(IDLE_MS);
    // GetParam has a value only in a TEST_P. A TEST_F on this fixture can therefore start the
    // logon server but not the room.
    auto server = GetParam() == CPeerSession::Reader::EventLoop
                      ? std::make_unique<CLoopbackServer>(m_Room)
                      : std::make_unique<CLoopbackServer>([this](CPeerSession& session) { m_Room.Serve(session, IDLE_MS); });
    // About a billion units a second, so that a speaker who sends thousands of lines is not closed
    // as a flood.
    server->SetUnitsPerSecond(1 << 30);
    server->SetLog(&m_Log.log, "room");
    return server;
  }
  std::unique_ptr<CLoopbackServer> ServeLogon(int cap = CLoopbackServer::DEFAULT_LINK_CAP) {
    // Links here run on threads of their own whatever the parameter says. The unit rate stays at
    // its default, which the flood case needs.
    auto server = std::make_unique<CLoopbackServer>([this](CPeerSession& session) { m_Logon.Serve(session, IDLE_MS); }, 0, cap);
    server->SetLog(&m_Log.log, "logon server");
    return server;
  }

  static bool LogOn(RawClient& client, DWORD userId, const std::u16string& password) {
    // True only when the finishing unit arrives; a refused logon, a closed link or a timeout all
    // give false.
    return client.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, RoomLogonRequest(userId, password)) &&
           client.WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH);
  }
  // Alice on a link that holds little, and Bob.
  struct tagTwoMembers {
    std::unique_ptr<RawClient> alice, bob;
  };
  tagTwoMembers EnterBoth(const CLoopbackServer& server) {
    // Only Alice gets the small receive buffer. Once she stops reading, little fits into the
    // sockets and the rest piles up in the server's queue for her link.
    tagTwoMembers both{std::make_unique<RawClient>(server.GetPort(), SMALL_RECEIVE), std::make_unique<RawClient>(server.GetPort())};
    EXPECT_TRUE(LogOn(*both.alice, m_dwAlice, u"white-stone"));
    EXPECT_TRUE(LogOn(*both.bob, m_dwBob, u"black-stone"));
    return both;
  }
  // Bob says lines in the hall, reading his own echoes as he goes.
  static bool Chat(RawClient& speaker, int lines) {
    // 60 characters are 120 bytes of UTF-16, so 1500 lines carry 180,000 bytes of text and 40000
    // lines carry 4,800,000, more than 4 MiB (4,194,304).
    const std::vector<BYTE> record = HallLineRequest(std::u16string(60, u'x'));
    for (int said = 0; said < lines;) {
      // Bob takes his echoes after every batch of at most 100 lines, 250 lines going as 100, 100
      // and 50. Without that his own link would fall behind like Alice's, and he could be dropped
      // in her place.
      const int batch = std::min(100, lines - said);
      for (int i = 0; i < batch; ++i)
        if (!speaker.SendUnit(MDM_GR_USER, SUB_GR_USER_CHAT, record)) return false;
      for (int i = 0; i < batch; ++i)
        if (!speaker.WaitUnit(MDM_GR_USER, SUB_GR_USER_CHAT)) return false;
      said += batch;
    }
    return true;
  }
  // The room lets the user go (a reader of the room's records may have
  // passed over the record that says so).
  bool Leaves(DWORD userId, int waitMs = WAIT_MS) {
    // Measured on the steady clock, not the virtual one, so the wait still ends while a test has
    // the virtual clock stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto present = m_Room.PresentAccounts();
      if (std::none_of(present.begin(), present.end(), [&](const tagServiceAccount& a) { return a.userId == userId; }))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  static bool Answers(RawClient& client) {
    // The keep-alive comes back under its own numbers, which shows that the link is open and its
    // units are being served.
    return client.SendUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE) && client.WaitUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE);
  }

  CAccountBook m_Accounts;
  // Shared by the room and the logon service. It and the accounts are declared before both
  // services, since members are built in that order and taken down in reverse.
  std::atomic<DWORD> m_Online{0};
  DWORD m_dwAlice = 0;
  DWORD m_dwBob = 0;
  CGameRoom m_Room{m_Accounts, m_Online};
  CLogonService m_Logon{m_Accounts, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, m_Online};
  CCapturedLog m_Log;
};

// The tests of the logon server alone.
using LogonTransportTest = ServiceTransportTest;

}  // namespace

// Each TEST_P runs once for each reader, and the lambda supplies the last part of the test's name.
// The names must differ, or the framework rejects the suite.
INSTANTIATE_TEST_SUITE_P(Readers, ServiceTransportTest,
                         ::testing::Values(CPeerSession::Reader::OwnThread, CPeerSession::Reader::EventLoop),
                         [](const auto& info) { return info.param == CPeerSession::Reader::EventLoop ? "EventLoop" : "OwnThread"; });

TEST_P(ServiceTransportTest, AMemberWhoStopsReadingIsDroppedAndTheRoomGoesOn) {
  auto server = ServeRoom();
  auto [alice, bob] = EnterBoth(*server);
  // Alice reads nothing more; far more is said than the largest socket
  // buffers the system gives (4 MiB) hold.
  ASSERT_TRUE(Chat(*bob, 40000));
  EXPECT_TRUE(Leaves(m_dwAlice));
  // The line is written as the link ends, perhaps a little after the user has left the room, so it
  // is waited for.
  EXPECT_TRUE(m_Log.WaitFor("KiB of output not taken (user " + std::to_string(m_dwAlice) + ")"));
  // The room goes on: it answers, lets a newcomer in and lists who is there.
  EXPECT_TRUE(Answers(*bob));
  // The account is made while the server is running, so the room has to find a user it did not
  // know at its start.
  const DWORD carol = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  RawClient third(server->GetPort());
  EXPECT_TRUE(LogOn(third, carol, u"red-stone"));
  // Bob and Carol; a count of 3 would mean that Alice still had her place.
  EXPECT_EQ(m_Room.PresentAccounts().size(), 2u);
}

TEST(PeerSession, AnOutputQueueGivesItsMemoryBackOnceThePeerTookItAll) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  const int small = SMALL_RECEIVE;
  // With a small send buffer the system takes little of the output, and the session has to queue
  // the rest itself.
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  std::atomic<bool> stopping{false};
  CPeerSession session(fds[0], stopping);
  const std::vector<BYTE> record(4000, 7);
  std::size_t sent = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(session.SendUnit(3, 100, record.data(), record.size()));
    sent += wire::UNIT_HEAD_SIZE + record.size();
  }
  // The records alone come to 40 × 4000 = 160,000 bytes, so well over 65,536 must still be queued
  // while nobody reads.
  EXPECT_GT(session.HeldOutputMemory(), 64u * 1024);
  // The peer reads everything while the session's own thread passes it on.
  std::size_t taken = 0;
  tagPeerUnit unit;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
  // One thread plays both sides. ReadUnit lets the session pass on queued output for up to 10 ms,
  // and then recv takes what has arrived. recv must not block, because nothing would move the
  // queue in the meantime; a negative result only means that there is nothing yet.
  while (taken < sent && std::chrono::steady_clock::now() < deadline) {
    session.ReadUnit(unit, 10);
    BYTE chunk[65536];
    const ssize_t got = recv(fds[1], chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) taken += std::size_t(got);
  }
  EXPECT_EQ(taken, sent);
  // The last bytes were taken after the session's last turn, so it gets one more before its memory
  // is looked at.
  session.ReadUnit(unit, 10);
  EXPECT_EQ(session.HeldOutputMemory(), 0u);
  close(fds[1]);
}

TEST(PeerSession, HeldOutputReachesThePeerOnlyOnItsReleaseAndInTheOrderSent) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::atomic<bool> stopping{false};
  CPeerSession session(fds[0], stopping);
  session.HoldOutput();
  // Each way of sending, one unit each, told apart by their one byte.
  const BYTE mark[3] = {1, 2, 3};
  // Complete units with the same numbers that SendUnit is given below, because QueueRaw and
  // SendRaw take finished bytes. All three units thus have the same size and differ only in their
  // last byte.
  const std::vector<BYTE> queued = CRoomServerOutput::Unit(3, 100, &mark[1], 1);
  const std::vector<BYTE> raw = CRoomServerOutput::Unit(3, 100, &mark[2], 1);
  ASSERT_TRUE(session.SendUnit(3, 100, &mark[0], 1));
  ASSERT_TRUE(session.QueueRaw(queued.data(), queued.size()));
  ASSERT_TRUE(session.SendRaw(raw.data(), raw.size()));
  BYTE chunk[256];
  // On an open but empty socket a recv that does not wait returns -1, so nothing has slipped out
  // during the hold.
  EXPECT_LT(recv(fds[1], chunk, sizeof chunk, MSG_DONTWAIT), 0);
  session.ReleaseOutput();
  const std::size_t unitSize = queued.size();
  // A single recv must find all three units, so ReleaseOutput has to have written them by the time
  // it returns.
  ASSERT_EQ(recv(fds[1], chunk, sizeof chunk, MSG_DONTWAIT), ssize_t(3 * unitSize));
  // The mark is the last byte of its unit. With units of n bytes the marks stand at n - 1, 2n - 1
  // and 3n - 1.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(chunk[(i + 1) * unitSize - 1], mark[i]) << "unit " << i;
  close(fds[1]);
}

TEST_P(ServiceTransportTest, AMemberWhoTakesNoOutputForTooLongIsDropped) {
  auto server = ServeRoom();
  auto [alice, bob] = EnterBoth(*server);
  // More than the sockets hold, less than the link's queue.
  ASSERT_TRUE(Chat(*bob, 1500));
  // Turned on only after the chat, so that the stall is measured on a clock that nothing but the
  // steps below can move.
  SetVirtualClock(true);
  // The queue may still move while the clock is stopped; each step is a
  // whole stall, and one of the first few finds the queue standing.
  bool left = false;
  for (int step = 0; step < 4 && !left; ++step) {
    // After each step the room gets up to 3 seconds of real time to notice, so the loop ends after
    // about 12 seconds at the latest.
    AdvanceVirtualClock(CPeerSession::OUTPUT_STALL_MS);
    left = Leaves(m_dwAlice, 3000);
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(m_Log.WaitFor("output not taken for"));
  EXPECT_TRUE(Answers(*bob));
}

TEST_P(ServiceTransportTest, StoppingEndsAtOnceWhileAMemberTakesNothing) {
  auto server = ServeRoom();
  auto [alice, bob] = EnterBoth(*server);
  ASSERT_TRUE(Chat(*bob, 1500));
  // Stop runs on another thread so that a hang is reported after WAIT_MS. The future is declared
  // after the server and goes first; its destructor waits for Stop to return, so the server
  // outlives the call.
  auto stopped = std::async(std::launch::async, [&server]() { server->Stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(WAIT_MS)), std::future_status::ready);
}

TEST_P(ServiceTransportTest, ALinkMustLogOnAndFinishEachUnitInTime) {
  // Stopped before the first link opens. Every deadline then counts from the same moment, and a
  // slow machine cannot run into one by accident.
  SetVirtualClock(true);
  auto room = ServeRoom();
  auto logon = ServeLogon();
  RawClient alice(room->GetPort());
  ASSERT_TRUE(LogOn(alice, m_dwAlice, u"white-stone"));
  RawClient bob(room->GetPort());
  ASSERT_TRUE(LogOn(bob, m_dwBob, u"black-stone"));
  // A keep-alive and half of the next one, at once: once the first is
  // answered, the second is under way. A room link and a logon link that
  // never log on.
  ASSERT_TRUE(bob.Send({1, 0, 8, 0, BYTE(MDM_GR_LOGON), 0, BYTE(SUB_GR_KEEP_ALIVE), 0, 1, 0, 8, 0}));
  // The bytes sent are one whole unit of 8 bytes and the first 4 of another. Bob has logged on, so
  // only the unfinished unit can cost him his link.
  ASSERT_TRUE(bob.WaitUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
  RawClient silentInRoom(room->GetPort());
  RawClient silentAtLogon(logon->GetPort());
  ASSERT_TRUE(silentAtLogon.SendUnit(1, 4, kVersion));
  // This link is being served and has had an answer, yet it is still without a logon. Talking to
  // the server does not put off the logon deadline.
  ASSERT_TRUE(silentAtLogon.WaitUnit(1, 103));
  ASSERT_TRUE(Answers(alice));
  // The silent room link is under way before the time passes.
  PollUntil([&] { return room->GetAcceptedCount() >= 3; });
  // The larger of the two limits, so that one step passes both. It must stay below IDLE_MS, or
  // Alice would be closed for her silence as well.
  AdvanceVirtualClock(std::max(CPeerSession::UNIT_DEADLINE_MS, CPeerSession::LOGON_DEADLINE_MS));
  EXPECT_TRUE(bob.WaitClosed());
  EXPECT_TRUE(silentInRoom.WaitClosed());
  EXPECT_TRUE(silentAtLogon.WaitClosed());
  EXPECT_TRUE(m_Log.WaitFor("a unit took more than"));
  EXPECT_TRUE(m_Log.WaitFor("logon server: link from 127.0.0.1:"));
  EXPECT_TRUE(m_Log.WaitFor("no logon within"));
  // A user who logged on and says nothing keeps his link.
  EXPECT_TRUE(Answers(alice));
}

TEST_F(LogonTransportTest, AServerTakesFarMoreLinksThanAnyUserNeedsAndLogsTheOneItRefuses) {
  auto server = ServeLogon();
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 200; ++i) {
    // The vector keeps every client open. The answers are read only after the last one has
    // connected, so all 200 links are open together.
    clients.push_back(std::make_unique<RawClient>(server->GetPort()));
    ASSERT_TRUE(clients.back()->SendUnit(1, 4, kVersion)) << i;
  }
  for (std::size_t i = 0; i < clients.size(); ++i) EXPECT_TRUE(clients[i]->WaitUnit(1, 103)) << i;
  // A second server on the same logon service, this one with room for two links.
  auto capped = ServeLogon(2);
  RawClient first(capped->GetPort()), second(capped->GetPort());
  // Both links complete their logon first, so they hold the two places for certain when the third
  // arrives. LogOnLink returns the session ticket, empty on failure.
  ASSERT_FALSE(LogOnLink(first, u"alice", u"white-stone").empty());
  ASSERT_FALSE(LogOnLink(second, u"bob", u"black-stone").empty());
  RawClient third(capped->GetPort());
  EXPECT_TRUE(third.WaitClosed());
  EXPECT_TRUE(m_Log.WaitFor("logon server: link from 127.0.0.1:"));
  EXPECT_TRUE(m_Log.WaitFor("refused: 2 links open"));
}

TEST_P(ServiceTransportTest, FiveThousandIdleLinksWithoutLogonKeepNoUserOut) {
  auto server = ServeRoom();
  RawClient alice(server->GetPort());
  ASSERT_TRUE(LogOn(alice, m_dwAlice, u"white-stone"));
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 5000; ++i) {
    // The clients stay in the vector, so every close among them comes from the server. The process
    // needs a descriptor for each, whatever the server keeps open.
    idle.push_back(std::make_unique<RawClient>(server->GetPort()));
    ASSERT_TRUE(idle.back()->connected) << i;
  }
  RawClient bob(server->GetPort());
  EXPECT_TRUE(LogOn(bob, m_dwBob, u"black-stone"));
  EXPECT_TRUE(Answers(alice));
  EXPECT_TRUE(Answers(bob));
  // Newcomers are not turned away when the waiting places are full; a link that is still without a
  // logon makes way instead.
  EXPECT_EQ(server->GetRefusedCount(), 0);
  // Bob also waits until he has logged on, which makes 5000 + 1 waiting links. At most
  // WAITING_LINK_CAP of them fit at once, so at least the others were displaced. With a cap of
  // 1000, say, that would be 4001. Alice had logged on before and does not count.
  EXPECT_GE(server->GetDisplacedCount(), 5000 + 1 - CLoopbackServer::WAITING_LINK_CAP);
  // The link that has waited longest is among those that went.
  EXPECT_TRUE(idle.front()->WaitClosed());
}

TEST_P(ServiceTransportTest, ANewcomerGetsEveryMemberOnceAndEveryMemberHearsOfHimOnce) {
  constexpr int MEMBERS = 16;
  auto server = ServeRoom();
  std::vector<std::unique_ptr<RawClient>> members;
  for (int i = 0; i < MEMBERS; ++i) {
    const std::u16string name = u"member" + Utf16FromUtf8(std::to_string(i));
    const DWORD userId = m_Accounts.SetAccount(name, u"pw", name)->userId;
    members.push_back(std::make_unique<RawClient>(server->GetPort()));
    ASSERT_TRUE(members.back()->SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, RoomLogonRequest(userId, u"pw")));
    // Member i finds i others in the room, so the first counts 0 and the last 15. Reading stops at
    // the end of the logon, which leaves the news of later arrivals unread for the second loop.
    EXPECT_EQ(members.back()->CountUntil(MDM_GR_USER, SUB_GR_USER_COME, MDM_GR_LOGON, SUB_GR_LOGON_FINISH), i) << i;
  }
  // Each heard of those who came after him, once each, in order before the
  // answer to his keep-alive.
  for (int i = 0; i < MEMBERS; ++i) {
    ASSERT_TRUE(members[i]->SendUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
    // Member 0 hears of 15 newcomers and the last member of none. The answer to the keep-alive
    // marks the end of the count, so no waiting time is needed to show that nothing more came.
    EXPECT_EQ(members[i]->CountUntil(MDM_GR_USER, SUB_GR_USER_COME, MDM_GR_LOGON, SUB_GR_KEEP_ALIVE), MEMBERS - 1 - i) << i;
  }
}

TEST_P(ServiceTransportTest, UnitsRightBehindTheLogonAreServedOnceTheUserIsIn) {
  auto server = ServeRoom();
  // The logon and two keep-alives in one write: the room checks the
  // password first and answers the others after.
  std::vector<BYTE> bytes = RoomLogonRequest(m_dwAlice, u"white-stone");
  std::vector<BYTE> units(wire::UNIT_HEAD_SIZE + bytes.size());
  wire::EncodeUnit(units.data(), MDM_GR_LOGON, SUB_GR_LOGON_USERID, bytes.data(), bytes.size());
  for (int i = 0; i < 2; ++i) {
    std::vector<BYTE> keepAlive(wire::UNIT_HEAD_SIZE);
    // A keep-alive has no body, so the unit is its head alone.
    wire::EncodeUnit(keepAlive.data(), MDM_GR_LOGON, SUB_GR_KEEP_ALIVE, nullptr, 0);
    units.insert(units.end(), keepAlive.begin(), keepAlive.end());
  }
  RawClient alice(server->GetPort());
  ASSERT_TRUE(alice.Send(units));
  // No keep-alive may be answered ahead of the logon. The two waits after this show that they were
  // held back and not lost.
  EXPECT_EQ(alice.CountUntil(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE, MDM_GR_LOGON, SUB_GR_LOGON_FINISH), 0);
  EXPECT_TRUE(alice.WaitUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
  EXPECT_TRUE(alice.WaitUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
}

TEST_F(LogonTransportTest, AUserHoldsAtMostHisShareOfLogonLinks) {
  auto server = ServeLogon();
  std::vector<std::unique_ptr<RawClient>> links;
  links.push_back(std::make_unique<RawClient>(server->GetPort()));
  // The first link logs on with the password; the ticket it gets lets the further links act for
  // the same user without it.
  const std::vector<BYTE> ticket = LogOnLink(*links.back(), u"alice", u"white-stone");
  ASSERT_FALSE(ticket.empty());
  // Only a link that was served is kept, so links.size() is the number of places the user holds. A
  // refused client is destroyed on return and takes up none.
  auto showTicket = [&]() {
    auto link = std::make_unique<RawClient>(server->GetPort());
    const bool served = link->SendUnit(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, ticket) &&
                        link->SendUnit(1, 4, kVersion) && link->WaitUnit(1, 103);
    if (served) links.push_back(std::move(link));
    return served;
  };
  while (int(links.size()) < CLogonService::LINKS_PER_USER) ASSERT_TRUE(showTicket()) << links.size();
  EXPECT_FALSE(showTicket());
  EXPECT_TRUE(m_Log.WaitFor("user " + std::to_string(m_dwAlice) + " holds too many links"));
  // Another user is not held back, and a link that ends frees its place.
  RawClient bob(server->GetPort());
  EXPECT_FALSE(LogOnLink(bob, u"bob", u"black-stone").empty());
  // Destroying the client closes its socket, but the server learns of that a little later. The
  // loop below therefore tries again with new links until the place is free.
  links.pop_back();
  bool served = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
  while (!served && std::chrono::steady_clock::now() < deadline) served = showTicket();
  EXPECT_TRUE(served);
}

TEST_P(ServiceTransportTest, EachLinkClosedForItsFaultIsLogged) {
  auto room = ServeRoom();
  auto logon = ServeLogon();
  std::vector<BYTE> flood;
  // The <= makes one unit more than a second allows. They all go out in one write, so they arrive
  // well within a second.
  for (int i = 0; i <= CPeerSession::DEFAULT_UNITS_PER_SECOND; ++i) {
    std::vector<BYTE> unit(wire::UNIT_HEAD_SIZE);
    wire::EncodeUnit(unit.data(), 99, 1, nullptr, 0);
    flood.insert(flood.end(), unit.begin(), unit.end());
  }
  std::vector<BYTE> shortLogon(wire::UNIT_HEAD_SIZE + 10);
  // The head is in order and tells the true length, so the unit is read whole and only the size of
  // the logon record is wrong.
  wire::EncodeUnit(shortLogon.data(), MDM_GR_LOGON, SUB_GR_LOGON_USERID, std::vector<BYTE>(10).data(), 10);
  const auto logonUnit = [](DWORD userId, const std::u16string& password) {
    const std::vector<BYTE> request = RoomLogonRequest(userId, password);
    std::vector<BYTE> unit(wire::UNIT_HEAD_SIZE + request.size());
    wire::EncodeUnit(unit.data(), MDM_GR_LOGON, SUB_GR_LOGON_USERID, request.data(), static_cast<WORD>(request.size()));
    return unit;
  };
  RawClient inRoom(room->GetPort());
  // Alice stays in the room for the whole test. The case of the second link uses her right
  // password, so her presence is the only ground for refusing it.
  ASSERT_TRUE(LogOn(inRoom, m_dwAlice, u"white-stone"));
  const std::string alice = " (user " + std::to_string(m_dwAlice) + ")";
  struct Case {
    const char* name;
    WORD port;
    std::vector<BYTE> bytes;
    std::string line;
  };
  // The flood goes to the logon server because ServeRoom lifts the limit on units. The wrong
  // password is Alice's, sent with Bob's id, so it is a real password of another user.
  const Case cases[] = {
      {"a bad head", logon->GetPort(), {2, 0, 8, 0, 1, 0, 4, 0}, "logon server: link from 127.0.0.1:"},
      {"a flood", logon->GetPort(), flood, "units in a second"},
      {"a room logon of the wrong size", room->GetPort(), shortLogon, "refused: a logon of the wrong size"},
      {"a second link of a user in the room", room->GetPort(), logonUnit(m_dwAlice, u"white-stone"),
       "refused: already in the room on another link" + alice},
      {"a wrong password", room->GetPort(), logonUnit(m_dwBob, u"white-stone"),
       "refused: wrong user or password (user " + std::to_string(m_dwBob) + ")"},
  };
  for (const Case& c : cases) {
    RawClient hostile(c.port);
    ASSERT_TRUE(hostile.Send(c.bytes)) << c.name;
    EXPECT_TRUE(hostile.WaitClosed()) << c.name;
    EXPECT_TRUE(m_Log.WaitFor(c.line)) << c.name;
  }
  // The first case above matches only the opening of the line, so the reason for closing the link
  // is checked here.
  EXPECT_TRUE(m_Log.WaitFor("closed: a bad unit head"));
  EXPECT_TRUE(m_Log.WaitFor("room: link from 127.0.0.1:"));
}

TEST(LinkLog, WritesAtMostItsLinesASecondAndCountsTheOthers) {
  SetVirtualClock(true);
  std::vector<std::string> lines;
  // Everything here runs on one thread, so the lines need no lock.
  CLinkLog log([&lines](const std::string& line) { lines.push_back(line); });
  // The first LINES_PER_SECOND lines are written and the last 5 are only counted.
  for (int i = 0; i < CLinkLog::LINES_PER_SECOND + 5; ++i) log.Write("line " + std::to_string(i));
  ASSERT_EQ(lines.size(), std::size_t(CLinkLog::LINES_PER_SECOND));
  EXPECT_EQ(lines.back(), "line " + std::to_string(CLinkLog::LINES_PER_SECOND - 1));
  // At 999 ms the second is not over, and this line becomes the sixth left out. One more
  // millisecond makes 1000 and opens a new second.
  AdvanceVirtualClock(999);
  log.Write("still the same second");
  EXPECT_EQ(lines.size(), std::size_t(CLinkLog::LINES_PER_SECOND));
  AdvanceVirtualClock(1);
  log.Write("next");
  ASSERT_EQ(lines.size(), std::size_t(CLinkLog::LINES_PER_SECOND + 1));
  // The count of 5 + 1 is added to the first line that gets through and then starts again at zero,
  // so the line after it is bare.
  EXPECT_EQ(lines.back(), "next (6 lines left out before)");
  log.Write("after");
  EXPECT_EQ(lines.back(), "after");
  // This test has no fixture to turn the clock back, so it does so itself for the tests that
  // follow.
  SetVirtualClock(false);
}
