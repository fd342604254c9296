/*
 * Drives the socket module through its creation function and interface against loopback servers
 * that run a scripted peer session. The fixture loads the library, creates one socket and gives it
 * a sink that records events. A test then connects, pumps the message loop until the wanted event
 * is recorded, and compares the records with what the peer did. Sink calls have to come from the
 * loop and not from inside SendData, so a test pumps before it looks. Some tests move a virtual
 * clock past the connect time-out, others run a nested loop inside the data handler.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "platform/netharbor/CStreamLink.h"
#include "platform/netharbor/ITCPSocket.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinDialog.h"
#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"
#include "tests/peers/CHeldPort.h"
#include "tests/peers/CStalledListener.h"

namespace {

// A copy taken inside OnSocketData, so that a test can compare the bytes after the handler has
// returned.
struct ReceivedUnit {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

// Keeps the events of each kind in the order they came, so tests can check the count as well as
// the content. The hooks below let a test act inside a data event or refuse a unit.
class RecordingSink final : public ITCPSocketSink {
public:
  // The sink is a fixture member or a local variable, so a release must not delete it.
  void Release() override {}
  void* QueryInterface(REFGUID guid, DWORD version) override {
    if (!InterfaceVersionCheck(version)) return nullptr;
    if (guid == IID_ITCPSocketSink || guid == IID_IUnknownEx) return static_cast<ITCPSocketSink*>(this);
    return nullptr;
  }
  // Error 0 means the link is up; a failure brings another value, such as ETIMEDOUT after the
  // connect time-out.
  bool OnSocketConnected(WORD, INT error) override {
    EXPECT_FALSE(inSend) << "sink called from inside SendData";
    connected.push_back(error);
    return true;
  }
  bool OnSocketClosed(WORD id, BYTE reason) override {
    EXPECT_FALSE(inSend) << "sink called from inside SendData";
    // SetUp gives the socket this id, and the close event has to carry it back.
    EXPECT_EQ(id, 7);
    closed.push_back(reason);
    return true;
  }
  bool OnSocketData(WORD, tagUnitHead head, const void* data, WORD size) override {
    EXPECT_FALSE(inSend) << "sink called from inside SendData";
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Stored before onData runs, so the hook already counts the unit in hand: during the first
    // unit units.size() is 1.
    units.push_back({head.wMainCmdID, head.wSubCmdID, std::vector<BYTE>(bytes, bytes + size)});
    lastData = bytes;
    if (onData) onData();
    return accept;
  }

  std::vector<int> connected;
  std::vector<BYTE> closed;
  std::vector<ReceivedUnit> units;
  // The socket's own data of the unit being handled.
  const BYTE* lastData = nullptr;
  std::function<void()> onData;
  // With false the socket treats the unit as bad data and closes the link.
  bool accept = true;
  // Set by a test around its SendData calls; a sink call that comes meanwhile fails the test.
  bool inSend = false;
};

using CreateFunction = void* (*)(const GUID*, DWORD);

// The module is opened by name from the folder of the test program, as the
// component loader will open it.
class TCPSocketTest : public ::testing::Test {
protected:
  void SetUp() override {
    char self[PATH_MAX] = {};
    // readlink writes no terminating NUL; the zero-filled array, with its last byte held back,
    // supplies it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string folder(self);
    folder.erase(folder.rfind('/'));
    // RTLD_NOW resolves the functions the module needs at once, so a missing one fails here with a
    // message from dlerror and not in the middle of a test.
    m_pModule = dlopen((folder + "/Netharbor.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_pModule, nullptr) << dlerror();
    m_pCreate = reinterpret_cast<CreateFunction>(dlsym(m_pModule, "CreateTCPSocket"));
    ASSERT_NE(m_pCreate, nullptr);
    m_pSocket = static_cast<ITCPSocket*>(m_pCreate(&IID_ITCPSocket, VER_ITCPSocket));
    ASSERT_NE(m_pSocket, nullptr);
    m_pSocket->SetSocketID(7);
    ASSERT_TRUE(m_pSocket->SetSocketSink(&m_Sink));
  }
  // Runs even when an assertion stopped SetUp halfway, hence the null checks. The socket's code
  // lives in the module, so the release has to come before dlclose.
  void TearDown() override {
    if (m_pSocket != nullptr) m_pSocket->Release();
    if (m_pModule != nullptr) dlclose(m_pModule);
  }

  // Waits for the first entry in m_Sink.connected, so the list must be empty before the call; an
  // older entry would end the wait before the new connect is reported.
  void ConnectTo(const CLoopbackServer& server) {
    ASSERT_TRUE(server.IsListening());
    ASSERT_EQ(m_pSocket->Connect(u"127.0.0.1", server.GetPort()), 0u);
    ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.connected.empty(); }));
    ASSERT_EQ(m_Sink.connected, std::vector<int>{0});
  }

  void* m_pModule = nullptr;
  CreateFunction m_pCreate = nullptr;
  ITCPSocket* m_pSocket = nullptr;
  RecordingSink m_Sink;
};

}  // namespace

TEST_F(TCPSocketTest, CreationFunctionAnswersOnlyItsInterfaceAndVersion) {
  const GUID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(m_pCreate(&other, VER_ITCPSocket), nullptr);
  EXPECT_EQ(m_pCreate(&IID_ITCPSocket, 0x01020100), nullptr);
  EXPECT_EQ(m_pCreate(nullptr, VER_ITCPSocket), nullptr);
  // The answer is a bare void*, so the address must be the very one that the socket interface has.
  EXPECT_EQ(m_pSocket->QueryInterface(IID_IUnknownEx, VER_ITCPSocket), static_cast<void*>(m_pSocket));
}

TEST_F(TCPSocketTest, SlotsKeepTheirOrder) {
  // A pointer to a virtual member holds 1 + its byte offset in the table.
  auto slotOf = [](auto member) {
    // Only the first word of the member pointer is copied, as it holds the table position. With
    // 8-byte pointers, slot 4 is stored as 33, and (33 - 1) / 8 gives 4 again.
    std::ptrdiff_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    return (raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
  };
  EXPECT_EQ(slotOf(&ITCPSocket::Release), 0);
  EXPECT_EQ(slotOf(&ITCPSocket::SetSocketSink), 4);
  EXPECT_EQ(slotOf(&ITCPSocket::SetProxyInfo), 12);
  EXPECT_EQ(slotOf(&ITCPSocket::CloseSocket), 13);
  // Connect and SendData are overloaded; the cast to an exact signature picks the member whose
  // slot is asked for.
  EXPECT_EQ(slotOf(static_cast<DWORD (ITCPSocket::*)(LPCTSTR, WORD)>(&ITCPSocket::Connect)), 14);
  EXPECT_EQ(slotOf(static_cast<bool (ITCPSocket::*)(WORD, WORD, const void*, WORD)>(&ITCPSocket::SendData)), 16);
  EXPECT_EQ(slotOf(static_cast<bool (ITCPSocket::*)(WORD, WORD)>(&ITCPSocket::SendData)), 17);
  EXPECT_EQ(slotOf(&ITCPSocketSink::OnSocketConnected), 2);
  EXPECT_EQ(slotOf(&ITCPSocketSink::OnSocketClosed), 3);
  EXPECT_EQ(slotOf(&ITCPSocketSink::OnSocketData), 4);
}

// A timer whose handler outlasts its period keeps the loop from ever
// waiting on its descriptors; the connect is still seen within a few ticks,
// not once the timer stops.
std::function<void()> g_busyTick;
// A timer procedure is a plain function and cannot capture, so the test's lambda is reached
// through the global, which must be set before the timer first fires.
void OnBusyTick(HWND, UINT, UINT_PTR, DWORD) { g_busyTick(); }

TEST_F(TCPSocketTest, AConnectIsSeenWhileATimerKeepsTheLoopBusy) {
  constexpr int TICKS = 100;
  constexpr DWORD TICK_MS = 20;
  CLoopbackServer server([](CPeerSession& session) { session.Stall(NET_WAIT_MS); });
  ASSERT_TRUE(server.IsListening());
  VirtualClockScope clock;
  int ticks = 0, connectedAtTick = -1;
  const UINT_PTR timer = SetTimer(nullptr, 0, TICK_MS / 2, &OnBusyTick);
  g_busyTick = [&] {
    if (connectedAtTick < 0 && !m_Sink.connected.empty()) connectedAtTick = ticks;
    // Each tick moves the clock 20 ms, twice the timer's period of 10 ms, so the timer is due
    // again when the handler returns. The 100th tick leaves the clock alone, which lets the
    // pumping end.
    if (++ticks < TICKS) AdvanceVirtualClock(TICK_MS);
  };
  ASSERT_EQ(m_pSocket->Connect(u"127.0.0.1", server.GetPort()), 0u);
  // This one step makes the timer due and starts the chain; the other ticks all run inside its
  // pumping.
  clock.Advance(TICK_MS);
  KillTimer(nullptr, timer);
  EXPECT_EQ(ticks, TICKS);
  ASSERT_EQ(m_Sink.connected, std::vector<int>{0});
  EXPECT_GE(connectedAtTick, 0);
  // The bound is the check period counted in 20 ms ticks, plus two. A period of 100 ms, for
  // instance, would allow 7 of the 100 ticks.
  EXPECT_LE(connectedAtTick, int(CStreamLink::CONNECT_CHECK_MS / TICK_MS) + 2);
  m_pSocket->CloseSocket();
}

TEST_F(TCPSocketTest, ConnectToClosedPortReportsFailureOnly) {
  const CHeldPort closed;
  const WORD port = closed.GetPort();
  ASSERT_NE(port, 0);
  // The return value 0 only says that the attempt has begun; the refusal arrives later as a
  // connect event with an error.
  ASSERT_EQ(m_pSocket->Connect(u"127.0.0.1", port), 0u);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.connected.empty(); }));
  EXPECT_NE(m_Sink.connected[0], 0);
  // Gives a second report or a stray close event the chance to be recorded before the counts are
  // checked. A link that never came up must not be reported as closed.
  PumpPending();
  EXPECT_EQ(m_Sink.connected.size(), 1u);
  EXPECT_TRUE(m_Sink.closed.empty());
  EXPECT_FALSE(m_pSocket->SendData(1, 1));
}

TEST_F(TCPSocketTest, BadArgumentsAndProxiesAreRefused) {
  EXPECT_NE(m_pSocket->Connect(u"", 80), 0u);
  EXPECT_NE(m_pSocket->Connect(u"127.0.0.1", 0), 0u);
  EXPECT_NE(m_pSocket->Connect(u"bad name\u4E00", 80), 0u);
  EXPECT_FALSE(m_pSocket->SendData(1, 1));
  tagProxyServer proxy{};
  // The call returns false but still has an effect: Connect is refused with its own code until
  // PROXY_NONE is set, after which the same socket connects normally.
  EXPECT_FALSE(m_pSocket->SetProxyInfo(1, proxy));
  EXPECT_EQ(m_pSocket->Connect(u"127.0.0.1", 80), CONNECT_PROXY_UNSUPPORTED);
  EXPECT_TRUE(m_pSocket->SetProxyInfo(PROXY_NONE, proxy));
  CLoopbackServer server([](CPeerSession& session) { session.Stall(NET_WAIT_MS); });
  ConnectTo(server);
}

TEST_F(TCPSocketTest, UnitsInPiecesAndInOneWriteArriveWholeInOrder) {
  CLoopbackServer server([](CPeerSession& session) {
    std::vector<BYTE> burst;
    // Data sizes run from 0 to 49 * 11 = 539 bytes, so one write holds units of different lengths
    // back to back, the first of them a bare head.
    for (WORD i = 0; i < 50; ++i) {
      const auto unit = EncodedUnit(100, i, std::vector<BYTE>(i * 11u, BYTE(i)));
      burst.insert(burst.end(), unit.begin(), unit.end());
    }
    session.SendRaw(burst.data(), burst.size());
    // Sent in small pieces, so a read may end inside a head or inside the data, and the socket has
    // to keep the part until the rest comes.
    session.SendInPieces(EncodedUnit(200, 50, std::vector<BYTE>(700, 0xAB)), 1);
    session.SendInPieces(EncodedUnit(200, 51, std::vector<BYTE>(3000, 0xCD)), 3);
    session.Stall(NET_WAIT_MS);
  });
  ConnectTo(server);
  ASSERT_TRUE(PumpUntil([this]() { return m_Sink.units.size() >= 52; }));
  ASSERT_EQ(m_Sink.units.size(), 52u);
  for (WORD i = 0; i < 52; ++i) {
    EXPECT_EQ(m_Sink.units[i].sub, i);
    const std::size_t size = i < 50 ? i * 11u : (i == 50 ? 700u : 3000u);
    EXPECT_EQ(m_Sink.units[i].data.size(), size) << i;
  }
  EXPECT_EQ(m_Sink.units[51].data.back(), 0xCD);
  EXPECT_EQ(m_pSocket->GetRecvPacketCount(), 52u);
}

TEST_F(TCPSocketTest, LargestUnitPassesAndLargerIsRefused) {
  // Filled by the peer session, so it is declared before the server and outlives it.
  std::vector<tagPeerUnit> seen;
  CLoopbackServer server([&seen](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      seen.push_back(unit);
      session.SendUnit(unit.head.wMainCmdID, unit.head.wSubCmdID, unit.data.data(), unit.data.size());
    }
  });
  ConnectTo(server);
  std::vector<BYTE> largest(wire::UNIT_MAX_DATA);
  // Neighbouring bytes differ, so a lost or shifted byte in the echo shows up in the comparison.
  for (std::size_t i = 0; i < largest.size(); ++i) largest[i] = BYTE(i * 7);
  std::vector<BYTE> larger(wire::UNIT_MAX_DATA + 1, 1);
  m_Sink.inSend = true;
  EXPECT_TRUE(m_pSocket->SendData(3, 4, largest.data(), WORD(largest.size())));
  // The refusal concerns this unit alone: the link stays up and the head-only unit after it goes
  // out, so the echo brings sub commands 4 and 6.
  EXPECT_FALSE(m_pSocket->SendData(3, 5, larger.data(), WORD(larger.size())));
  EXPECT_TRUE(m_pSocket->SendData(3, 6));
  m_Sink.inSend = false;
  ASSERT_TRUE(PumpUntil([this]() { return m_Sink.units.size() >= 2; }));
  ASSERT_EQ(m_Sink.units.size(), 2u);
  EXPECT_EQ(m_Sink.units[0].sub, 4);
  EXPECT_EQ(m_Sink.units[0].data, largest);
  EXPECT_EQ(m_Sink.units[1].sub, 6);
  EXPECT_TRUE(m_Sink.units[1].data.empty());
  // Closing the link ends the session's read loop, and the server is stopped before seen is read,
  // so that no session still adds to it.
  m_pSocket->CloseSocket();
  server.Stop();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].head.wPacketSize, wire::UNIT_MAX_SIZE);
}

TEST_F(TCPSocketTest, BadHeadClosesWithErrorAndNothingAfterIt) {
  // The fields are little-endian words. The first row has 2 where the others have 1; the second
  // gives a size of 7, less than the 8 bytes of the head itself; the third gives 0x4001, which is
  // 16385.
  const std::vector<std::vector<BYTE>> badHeads = {
      {2, 0, 8, 0, 1, 0, 1, 0},
      {1, 0, 7, 0, 1, 0, 1, 0},
      {1, 0, 0x01, 0x40, 1, 0, 1, 0},
  };
  // One socket serves all rounds, so each round after the first also shows that it can connect
  // again after a bad head. A new sink per round keeps the records apart.
  for (const auto& bad : badHeads) {
    RecordingSink sink;
    ASSERT_TRUE(m_pSocket->SetSocketSink(&sink));
    CLoopbackServer server([&bad](CPeerSession& session) {
      // A good unit, the bad head and another good unit go out in one write: the first must still
      // be delivered, the last must not, even if it was already received.
      std::vector<BYTE> bytes = EncodedUnit(1, 1, {9});
      bytes.insert(bytes.end(), bad.begin(), bad.end());
      const auto after = EncodedUnit(1, 2, {});
      bytes.insert(bytes.end(), after.begin(), after.end());
      session.SendRaw(bytes.data(), bytes.size());
      session.Stall(NET_WAIT_MS);
    });
    ASSERT_EQ(m_pSocket->Connect(u"127.0.0.1", server.GetPort()), 0u);
    ASSERT_TRUE(PumpUntil([&sink]() { return !sink.closed.empty(); }));
    PumpPending();
    ASSERT_EQ(sink.units.size(), 1u);
    EXPECT_EQ(sink.units[0].sub, 1);
    EXPECT_EQ(sink.closed, std::vector<BYTE>{SHUT_REASON_BAD_DATA});
    EXPECT_EQ(m_pSocket->GetSocketStatus(), SOCKET_STATUS_IDLE);
  }
}

TEST_F(TCPSocketTest, ServerClosingMidUnitGivesOneCloseEvent) {
  CLoopbackServer server([](CPeerSession& session) {
    const auto unit = EncodedUnit(1, 1, std::vector<BYTE>(100, 1));
    // Sends 50 of the unit's 108 bytes: the head is complete but announces more data than ever
    // comes, so no unit may be delivered.
    session.SendRaw(unit.data(), 50);
    session.Close();
  });
  ConnectTo(server);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.closed.empty(); }));
  PumpPending();
  EXPECT_TRUE(m_Sink.units.empty());
  EXPECT_EQ(m_Sink.closed, std::vector<BYTE>{SHUT_REASON_REMOTE});
}

TEST_F(TCPSocketTest, SendOnBrokenLinkReportsLaterNotInside) {
  CLoopbackServer server([](CPeerSession& session) { session.Close(); });
  ConnectTo(server);
  // Up to 1000 of these blocks are offered, about 4 MB; the loop stops at the first SendData that
  // returns false.
  std::vector<BYTE> block(4000, 2);
  m_Sink.inSend = true;
  // The close may be seen first by a send or by the loop; either way the
  // event comes from the loop, once.
  for (int i = 0; i < 1000 && m_pSocket->SendData(1, 1, block.data(), WORD(block.size())); ++i) {
  }
  m_Sink.inSend = false;
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.closed.empty(); }));
  PumpPending();
  EXPECT_EQ(m_Sink.closed.size(), 1u);
  // The reason depends on whether a send or the loop met the break first, so the test only rules
  // out the one for a close from this side.
  EXPECT_NE(m_Sink.closed[0], SHUT_REASON_INSIDE);
}

TEST_F(TCPSocketTest, CloseSocketFromTheSinkEndsEveryEvent) {
  // Written by the peer's thread and read by the test's, hence atomic.
  std::atomic<bool> clientClosed{false};
  CLoopbackServer server([&clientClosed](CPeerSession& session) {
    std::vector<BYTE> burst;
    for (WORD i = 0; i < 10; ++i) {
      const auto unit = EncodedUnit(1, i, {});
      burst.insert(burst.end(), unit.begin(), unit.end());
    }
    session.SendRaw(burst.data(), burst.size());
    clientClosed = session.Stall(NET_WAIT_MS);
  });
  // Set before connecting, since units can arrive while ConnectTo is still pumping. Closing at the
  // third unit means that the other seven of the burst must be dropped, even those already read.
  m_Sink.onData = [this]() {
    if (m_Sink.units.size() == 3) m_pSocket->CloseSocket();
  };
  ConnectTo(server);
  ASSERT_TRUE(PumpUntil([this]() { return m_Sink.units.size() >= 3; }));
  PumpPending();
  // The peer has to see the link end, which shows that CloseSocket really shut the connection and
  // did not merely silence the sink.
  EXPECT_TRUE(PumpUntil([&clientClosed]() { return clientClosed.load(); }));
  EXPECT_EQ(m_Sink.units.size(), 3u);
  EXPECT_TRUE(m_Sink.closed.empty());
}

TEST_F(TCPSocketTest, RefusedUnitClosesAsBadData) {
  CLoopbackServer server([](CPeerSession& session) {
    session.SendUnit(2, 2);
    session.SendUnit(2, 3);
    session.Stall(NET_WAIT_MS);
  });
  // Has to be in place before the connect, as the first unit may come during its pumping. That
  // unit is recorded and refused, and the second must not reach the sink.
  m_Sink.accept = false;
  ConnectTo(server);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.closed.empty(); }));
  PumpPending();
  EXPECT_EQ(m_Sink.units.size(), 1u);
  EXPECT_EQ(m_Sink.closed, std::vector<BYTE>{SHUT_REASON_BAD_DATA});
}

TEST_F(TCPSocketTest, ConnectsByNameAndByNumber) {
  CLoopbackServer server([](CPeerSession& session) {
    session.SendUnit(9, 9);
    session.Stall(NET_WAIT_MS);
  });
  ASSERT_EQ(m_pSocket->Connect(u"localhost", server.GetPort()), 0u);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.connected.empty(); }));
  if (m_Sink.connected[0] != 0) {
    // localhost may name ::1 first where the server listens on 127.0.0.1 only.
    m_Sink.connected.clear();
    // The address is in network byte order: on a little-endian machine 0x0100007F lies in memory
    // as 7F 00 00 01, which is 127.0.0.1.
    ASSERT_EQ(m_pSocket->Connect(DWORD(0x0100007F), server.GetPort()), 0u);
    ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.connected.empty(); }));
  }
  EXPECT_EQ(m_Sink.connected.back(), 0);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.units.empty(); }));
  EXPECT_EQ(m_Sink.units[0].main, 9);
}

// A loop kept busy past the connect time-out finds the time-out and the
// finished connect ready together: the connect wins.
TEST_F(TCPSocketTest, AConnectThatFinishedBeforeABusyLoopSawItIsNotTimedOut) {
  CLoopbackServer server([](CPeerSession& session) { session.Stall(NET_WAIT_MS); });
  VirtualClockScope clock;
  ASSERT_EQ(m_pSocket->Connect(u"127.0.0.1", server.GetPort()), 0u);
  // The kernel completes a loopback connect without the loop's help.
  usleep(100 * 1000);
  // Moves the clock without pumping, unlike clock.Advance, so the loop first runs when both the
  // time-out and the finished connect are waiting for it.
  AdvanceVirtualClock(CStreamLink::CONNECT_TIMEOUT_MS);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.connected.empty(); }));
  EXPECT_EQ(m_Sink.connected, std::vector<int>{0});
  EXPECT_EQ(m_pSocket->GetSocketStatus(), SOCKET_STATUS_CONNECT);
}

TEST_F(TCPSocketTest, ConnectThatHangsFailsAfterTheConnectTimeOut) {
  CStalledListener stalled;
  ASSERT_TRUE(stalled.IsStalling());
  VirtualClockScope clock;
  ASSERT_EQ(m_pSocket->Connect(u"127.0.0.1", stalled.GetPort()), 0u);
  // Stops 1 ms short to pin the exact moment: the attempt is still waiting here and fails with the
  // next millisecond.
  clock.Advance(CStreamLink::CONNECT_TIMEOUT_MS - 1);
  EXPECT_TRUE(m_Sink.connected.empty());
  EXPECT_EQ(m_pSocket->GetSocketStatus(), SOCKET_STATUS_WAIT);
  clock.Advance(1);
  EXPECT_EQ(m_Sink.connected, std::vector<int>{ETIMEDOUT});
  EXPECT_EQ(m_pSocket->GetSocketStatus(), SOCKET_STATUS_IDLE);
  EXPECT_TRUE(m_Sink.closed.empty());
  // The socket is usable again, and a connect that succeeds is not cut off.
  CLoopbackServer server([](CPeerSession& session) { session.Stall(NET_WAIT_MS); });
  m_Sink.connected.clear();
  ConnectTo(server);
  // Passes twice the time-out with the link up; an alarm left over from the connect would close it
  // here.
  clock.Advance(CStreamLink::CONNECT_TIMEOUT_MS * 2);
  EXPECT_EQ(m_pSocket->GetSocketStatus(), SOCKET_STATUS_CONNECT);
  EXPECT_TRUE(m_Sink.closed.empty());
}

// A handler that shows a box runs a nested loop while the server goes on
// sending: the next units wait for the handler, whose data stays intact.
TEST_F(TCPSocketTest, UnitsArrivingWhileAHandlerShowsABoxWaitForIt) {
  // The session reads it by reference, so it stands before the server and is destroyed after it.
  const std::vector<BYTE> first(100, 0x11);
  CLoopbackServer server([&first](CPeerSession& session) {
    session.SendUnit(1, 1, first.data(), first.size());
    tagPeerUnit boxShown;
    if (!session.ReadUnit(boxShown, NET_WAIT_MS)) return;
    // Larger than what the socket held so far, so that reading it would
    // have to grow the socket's buffer.
    const std::vector<BYTE> second(wire::UNIT_MAX_DATA, 0x22);
    session.SendUnit(1, 2, second.data(), second.size());
    session.SendUnit(1, 3);
    session.Stall(NET_WAIT_MS);
  });
  std::vector<std::size_t> seenDuringBox;
  std::vector<BYTE> firstAfterBox;
  m_Sink.onData = [&]() {
    // The hook runs for later units too, but only the first may show a box, as only one answer is
    // queued.
    if (m_Sink.units.size() != 1) return;
    const BYTE* data = m_Sink.lastData;
    // Tells the server to go on: it waits for this unit before it sends the other two, so they
    // come after the first unit's handler has begun.
    ASSERT_TRUE(m_pSocket->SendData(9, 9));
    // Queued beforehand, because MessageBox does not return until the box is answered.
    PushModalAnswer(IDOK, 1000);
    MessageBox(nullptr, u"box", u"caption", MB_OK);
    seenDuringBox.push_back(m_Sink.units.size());
    // Reads through the pointer taken before the box. Had the nested loop read more into the
    // socket's buffer, these bytes could be overwritten or freed.
    firstAfterBox.assign(data, data + first.size());
  };
  ConnectTo(server);
  ASSERT_TRUE(PumpUntil([this]() { return m_Sink.units.size() >= 3; }));
  // No answer left over means that the box really came up and took it.
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(seenDuringBox, std::vector<std::size_t>{1});
  EXPECT_EQ(firstAfterBox, first);
  ASSERT_EQ(m_Sink.units.size(), 3u);
  EXPECT_EQ(m_Sink.units[1].sub, 2);
  EXPECT_EQ(m_Sink.units[1].data.size(), wire::UNIT_MAX_DATA);
  EXPECT_EQ(m_Sink.units[2].sub, 3);
  EXPECT_TRUE(m_Sink.closed.empty());
}

// A server that hangs up while a box is open: its units before the close
// are handled in order after the box, then the close is reported once.
TEST_F(TCPSocketTest, ACloseWhileAHandlerShowsABoxIsReportedAfterIt) {
  CLoopbackServer server([](CPeerSession& session) {
    session.SendUnit(1, 1);
    tagPeerUnit boxShown;
    // Holds the second unit and the close back until the client's handler is running, so that both
    // fall into the time of the box.
    if (!session.ReadUnit(boxShown, NET_WAIT_MS)) return;
    session.SendUnit(1, 2);
    session.Close();
  });
  std::vector<std::size_t> closedDuringBox;
  m_Sink.onData = [&]() {
    if (m_Sink.units.size() != 1) return;
    ASSERT_TRUE(m_pSocket->SendData(9, 9));
    PushModalAnswer(IDOK, 1000);
    MessageBox(nullptr, u"box", u"caption", MB_OK);
    closedDuringBox.push_back(m_Sink.closed.size());
  };
  ConnectTo(server);
  ASSERT_TRUE(PumpUntil([this]() { return !m_Sink.closed.empty(); }));
  PumpPending();
  // One entry means that one box was shown, and its value 0 that no close event came through the
  // nested loop.
  EXPECT_EQ(closedDuringBox, std::vector<std::size_t>{0});
  ASSERT_EQ(m_Sink.units.size(), 2u);
  EXPECT_EQ(m_Sink.units[1].sub, 2);
  EXPECT_EQ(m_Sink.closed.size(), 1u);
}
