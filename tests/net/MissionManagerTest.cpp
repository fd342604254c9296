/*
 * Tests how mission managers share a link among items, count retries, and time out or close links.
 * Mission items are inserted, the server address is set, and AvtiveMissionItem opens a link or
 * reuses the open one; the item sends its request from OnMissionConnected and gets its replies in
 * OnMissionData. Scripted loopback servers run beside the test, so what both sides touch is atomic
 * or under a mutex. Time-outs are driven by a virtual clock, while PumpUntil waits for real socket
 * traffic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "platform/cordwain/CLogonMissionManager.h"
#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"
#include "tests/peers/CHeldPort.h"
#include "tests/peers/CStalledListener.h"

namespace {

// A mission that sends one request on each link event, takes the replies of
// its main command, concludes on a given sub-command and retries failures.
class TestMission final : public CLogonMissionItem {
public:
  TestMission(WORD main, WORD requestSub, WORD finalSub) : m_wMain(main), m_wRequest(requestSub), m_wFinal(finalSub) {}

  bool OnMissionConnected(INT error) override {
    ++connectEvents;
    if (error != 0) {
      // Passing true asks for a retry, which counts against MAX_ATTEMPTS; false starts a new
      // request with a fresh count. A refused retry is the point where the failure is reported, so
      // failuresReported rises once for each request that was given up.
      lastAgain = GetMissionManager()->AvtiveMissionItem(this, true);
      if (!lastAgain) ++failuresReported;
      return true;
    }
    GetMissionManager()->SendData(m_wMain, m_wRequest, &m_wRequest, sizeof m_wRequest);
    return true;
  }
  // A lost link is retried like a failed connect. Links that end without owing an answer do not
  // come here, so closeReasons lists broken links alone.
  bool OnMissionClosed(BYTE reason) override {
    closeReasons.push_back(reason);
    lastAgain = GetMissionManager()->AvtiveMissionItem(this, true);
    if (!lastAgain) ++failuresReported;
    return true;
  }
  bool OnMissionData(DWORD command, const void*, WORD) override {
    // Returning false leaves the reply to the other items. If none of them takes it, the manager
    // closes the link as bad data.
    if (LOWORD(command) != m_wMain) return false;
    replies.push_back(HIWORD(command));
    // The reply is already recorded at this point, so a handler can tell from replies.size() which
    // one it is handling.
    if (whileHandling) whileHandling(HIWORD(command));
    if (HIWORD(command) == m_wFinal) GetMissionManager()->ConcludeMissionItem(this, false);
    return true;
  }

  // The request of the next link event.
  void SetRequest(WORD sub) { m_wRequest = sub; }

  // Runs inside the read event, before a conclusion.
  std::function<void(WORD)> whileHandling;
  int connectEvents = 0;
  int failuresReported = 0;
  bool lastAgain = true;
  std::vector<BYTE> closeReasons;
  std::vector<WORD> replies;

private:
  WORD m_wMain;
  WORD m_wRequest;
  WORD m_wFinal;
};

// The text is plain ASCII, so widening it character by character is enough.
std::u16string ServerText(WORD port) {
  const std::string text = "127.0.0.1:" + std::to_string(port);
  return std::u16string(text.begin(), text.end());
}

// Inserts the mission, points the manager at the server and activates.
bool StartOn(CMissionManager& manager, TestMission& mission, const CLoopbackServer& server) {
  manager.InsertMissionItem(&mission);
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  return manager.AvtiveMissionItem(&mission, false);
}

}  // namespace

TEST(MissionManager, OneRequestOneReplyThenTheLinkCloses) {
  std::atomic<bool> clientClosed{false};
  std::atomic<WORD> requestSeen{0};
  CLoopbackServer server([&](CPeerSession& session) {
    tagPeerUnit unit;
    if (!session.ReadUnit(unit, NET_WAIT_MS) || unit.head.wMainCmdID != 4) return;
    requestSeen = unit.head.wSubCmdID;
    session.SendUnit(4, 100);
    // Stall keeps the session open without answering, and its result tells whether the client
    // ended the link.
    clientClosed = session.Stall(NET_WAIT_MS);
  });
  CMissionManager manager;
  TestMission mission(4, 7, 100);
  ASSERT_TRUE(manager.InsertMissionItem(&mission));
  // Inserting the same item twice is refused, and the first insertion stays valid.
  EXPECT_FALSE(manager.InsertMissionItem(&mission));
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  EXPECT_EQ(manager.GetCustomServer(), ServerText(server.GetPort()));
  ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false));
  EXPECT_TRUE(mission.IsMissionActive());
  ASSERT_TRUE(PumpUntil([&]() { return !mission.replies.empty(); }));
  EXPECT_EQ(requestSeen.load(), 7);
  // The mission concluded inside the read event that delivered its reply, so it is inactive as
  // soon as the reply can be seen here.
  EXPECT_FALSE(mission.IsMissionActive());
  EXPECT_TRUE(PumpUntil([&]() { return clientClosed.load(); }));
  // The manager closed this link itself after the conclusion, and such a close is not reported to
  // the item.
  EXPECT_TRUE(mission.closeReasons.empty());
}

TEST(MissionManager, RetriesStopAtTheBoundAndReport) {
  struct Case {
    const char* name;
    bool listening;  // false: the port is closed; true: accepted, then closed
  };
  for (const Case& c : {Case{"closed port", false}, Case{"closed at once", true}}) {
    // The held port has a number but no listener, so connects to it are refused.
    const CHeldPort held;
    CLoopbackServer server([](CPeerSession& session) { session.Close(); });
    const WORD port = c.listening ? server.GetPort() : held.GetPort();
    ASSERT_NE(port, 0) << c.name;
    CMissionManager manager;
    TestMission mission(4, 1, 100);
    manager.InsertMissionItem(&mission);
    manager.SetCustomServer(ServerText(port).c_str());
    ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false)) << c.name;
    ASSERT_TRUE(PumpUntil([&]() { return mission.failuresReported > 0; })) << c.name;
    // One more round of the loop gives a surplus retry or a second report the chance to show up
    // before the counts are checked.
    PumpPending();
    EXPECT_EQ(mission.failuresReported, 1) << c.name;
    EXPECT_FALSE(mission.lastAgain) << c.name;
    EXPECT_FALSE(mission.IsMissionActive()) << c.name;
    if (c.listening) {
      // The first try is part of the bound: the server sees MAX_ATTEMPTS links in all, not one
      // more.
      EXPECT_EQ(server.GetAcceptedCount(), CMissionManager::MAX_ATTEMPTS) << c.name;
      EXPECT_EQ(mission.closeReasons.size(), std::size_t(CMissionManager::MAX_ATTEMPTS)) << c.name;
    } else {
      EXPECT_EQ(mission.connectEvents, CMissionManager::MAX_ATTEMPTS) << c.name;
    }
    // A new request starts counting again.
    // Failed links: refused connects, or links the server closed.
    auto failedLinks = [&]() { return c.listening ? int(mission.closeReasons.size()) : mission.connectEvents; };
    // The first round left MAX_ATTEMPTS failed links behind, so the difference is taken to measure
    // the second round by itself.
    const int before = failedLinks();
    ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false)) << c.name;
    ASSERT_TRUE(PumpUntil([&]() { return mission.failuresReported > 1; })) << c.name;
    EXPECT_EQ(failedLinks() - before, CMissionManager::MAX_ATTEMPTS) << c.name;
  }
}

// A mission whose request rides on the link once and is never retried.
class OneShotMission final : public CLogonMissionItem {
public:
  bool OnMissionConnected(INT error) override {
    if (error == 0) GetMissionManager()->SendData(2, 7);
    return true;
  }
  bool OnMissionClosed(BYTE) override { return true; }
  bool OnMissionData(DWORD command, const void*, WORD) override { return LOWORD(command) == 2; }
};

// On each link the mission's request is answered with 100, which does not conclude it, and its
// handler activates the other item. That item's request brings a 9/9 reply that both refuse, so
// the link closes as bad data and the mission retries. If the other item's activation or the
// accepted 100 renewed the count, this circle would not end.
TEST(MissionManager, OtherItemsRequestsDoNotRenewAnItemsRetries) {
  // Each link answers the retried mission, then sends what no item takes.
  std::atomic<int> links{0};
  CLoopbackServer server([&](CPeerSession& session) {
    // Past four times the bound the script stops answering and the wait below ends, so a count
    // that keeps being renewed fails the test instead of looping on.
    if (++links > 4 * CMissionManager::MAX_ATTEMPTS) return;
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      if (unit.head.wMainCmdID == 4) session.SendUnit(4, 100);
      if (unit.head.wMainCmdID == 2) session.SendUnit(9, 9);
    }
  });
  CMissionManager manager;
  TestMission mission(4, 1, 101);
  OneShotMission other;
  manager.InsertMissionItem(&other);
  // Its answer starts another item's request on the same link, as a logon
  // success starts the lobby's lists.
  mission.whileHandling = [&](WORD) { manager.AvtiveMissionItem(&other, false); };
  ASSERT_TRUE(StartOn(manager, mission, server));
  ASSERT_TRUE(PumpUntil([&]() { return mission.failuresReported > 0 || links.load() > 4 * CMissionManager::MAX_ATTEMPTS; }));
  PumpPending();
  EXPECT_EQ(mission.failuresReported, 1);
  EXPECT_EQ(links.load(), CMissionManager::MAX_ATTEMPTS);
  EXPECT_EQ(mission.replies.size(), std::size_t(CMissionManager::MAX_ATTEMPTS));
}

TEST(MissionManager, UnusableServerTextsRefuseActivation) {
  CMissionManager manager;
  TestMission mission(4, 1, 100);
  manager.InsertMissionItem(&mission);
  // The port must be present, fit in 16 bits (70000 is above 65535) and consist of digits, and an
  // opened bracket must be closed. Activation is refused on the spot, without a link event and
  // without leaving the item active.
  for (const char16_t* text : {u"", u"127.0.0.1:", u"127.0.0.1:70000", u"127.0.0.1:12a", u"[::1"}) {
    manager.SetCustomServer(text);
    EXPECT_FALSE(manager.AvtiveMissionItem(&mission, false)) << std::string(text, text + std::char_traits<char16_t>::length(text));
    EXPECT_FALSE(mission.IsMissionActive());
  }
  // An item that was not inserted can be neither activated nor concluded.
  TestMission stranger(4, 1, 100);
  EXPECT_FALSE(manager.AvtiveMissionItem(&stranger, false));
  EXPECT_FALSE(manager.ConcludeMissionItem(&stranger, false));
}

TEST(MissionManager, ReplyThatNoItemAcceptsClosesAsBadData) {
  CLoopbackServer server([](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) session.SendUnit(9, 1);
  });
  CMissionManager manager;
  TestMission mission(4, 1, 100);
  manager.InsertMissionItem(&mission);
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false));
  // Each retry meets the same foreign reply, so waiting for the final report covers them all; the
  // reason of the first close is the one checked.
  ASSERT_TRUE(PumpUntil([&]() { return mission.failuresReported > 0; }));
  ASSERT_FALSE(mission.closeReasons.empty());
  EXPECT_EQ(mission.closeReasons[0], MISSION_CLOSED_BAD_DATA);
}

// The logon's single request brings replies on two main commands, and they are handed out by main:
// 1/100 and 1/102 to the logon mission, 2/101 and 2/200 to the list mission. The 102 concludes the
// only active mission.
TEST(LogonMissionManager, TwoMissionsShareTheLinkAndEachGetsItsReplies) {
  std::atomic<int> requests{0};
  std::atomic<bool> clientClosed{false};
  CLoopbackServer server([&](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      ++requests;
      if (unit.head.wMainCmdID == 1) {
        // Logon: success, the list on main 2, then the finish.
        session.SendUnit(1, 100);
        session.SendUnit(2, 101);
        session.SendUnit(2, 200);
        session.SendUnit(1, 102);
      } else if (unit.head.wMainCmdID == 2) {
        session.SendUnit(2, 301);
      }
    }
    clientClosed = !session.IsOpen();
  });
  CLogonMissionManager manager;
  TestMission list(2, 3, 301);
  TestMission logon(1, 2, 102);
  manager.InsertMissionItem(&list);
  manager.InsertMissionItem(&logon);
  EXPECT_EQ(list.GetLogonMissionManager(), &manager);
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  ASSERT_TRUE(manager.AvtiveMissionItem(&logon, false));
  // Replies keep their order on the stream, so once the logon mission has its 102, both list
  // replies have been handed out too.
  ASSERT_TRUE(PumpUntil([&]() { return logon.replies.size() == 2; }));
  // The list mission took the main-2 replies without being active; the
  // logon mission's refusal of them did not drop the link.
  EXPECT_EQ(list.replies, (std::vector<WORD>{101, 200}));
  EXPECT_EQ(logon.replies, (std::vector<WORD>{100, 102}));
  EXPECT_FALSE(logon.IsMissionActive());
  EXPECT_TRUE(logon.closeReasons.empty());
  // An item that was not activated gets replies but no link event, so the list mission has sent
  // nothing.
  EXPECT_EQ(list.connectEvents, 0);
  EXPECT_EQ(server.GetAcceptedCount(), 1);
  EXPECT_EQ(manager.GetServerStatus(), 0);
}

TEST(LogonMissionManager, SecondActivationOnAnOpenLinkSendsAtOnce) {
  std::atomic<bool> clientClosed{false};
  // The vector is filled by the server's script and read by the test, hence the mutex.
  std::mutex lock;
  std::vector<WORD> listRequests;
  CLoopbackServer server([&](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      if (unit.head.wMainCmdID == 1) session.SendUnit(1, 100);
      if (unit.head.wMainCmdID != 2) continue;
      std::lock_guard guard(lock);
      listRequests.push_back(unit.head.wSubCmdID);
      session.SendUnit(2, 301);
    }
    clientClosed = !session.IsOpen();
  });
  CLogonMissionManager manager;
  TestMission list(2, 3, 301);
  // The server answers this mission with 100 and does not send its final 102, so it stays active
  // and holds the link open for the list mission.
  TestMission logon(1, 2, 102);
  manager.InsertMissionItem(&list);
  manager.InsertMissionItem(&logon);
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  ASSERT_TRUE(manager.AvtiveMissionItem(&logon, false));
  ASSERT_TRUE(PumpUntil([&]() { return !logon.replies.empty(); }));
  ASSERT_TRUE(manager.IsLinkConnected());
  // Each activation sends the request of its own moment, in order.
  ASSERT_TRUE(manager.AvtiveMissionItem(&list, false));
  // The link event comes from within the activation, before any pumping. Were it put off, both
  // requests would go out after SetRequest(5) and the server would see 5 twice instead of 3 and 5.
  EXPECT_EQ(list.connectEvents, 1);
  list.SetRequest(5);
  ASSERT_TRUE(manager.AvtiveMissionItem(&list, false));
  EXPECT_EQ(list.connectEvents, 2);
  ASSERT_TRUE(PumpUntil([&]() { return list.replies.size() == 2; }));
  {
    std::lock_guard guard(lock);
    EXPECT_EQ(listRequests, (std::vector<WORD>{3, 5}));
  }
  // The first 301 concludes the list mission while the second is still owed, and that second one
  // is delivered all the same.
  EXPECT_FALSE(list.IsMissionActive());
  // The logon mission is still active, so the link stays up.
  PumpPending();
  EXPECT_TRUE(manager.IsLinkConnected());
  EXPECT_FALSE(clientClosed.load());
  manager.ConcludeMissionItem(&logon, true);
  // With the last active mission concluded, the link is closed within the call itself.
  EXPECT_FALSE(manager.IsLinkConnected());
  EXPECT_TRUE(PumpUntil([&]() { return clientClosed.load(); }));
  EXPECT_EQ(server.GetAcceptedCount(), 1);
}

TEST(LogonMissionManager, ServerStatusIsKeptForItsServer) {
  CLoopbackServer server([](CPeerSession& session) {
    const BYTE maintenance = 1;
    // The status comes unasked, ahead of any reply. The manager has to take it itself, because the
    // version mission accepts main 1 alone and a unit that nobody takes would close the link.
    session.SendUnit(MDM_MISSION_CONTROL, SUB_MISSION_SERVER_STATUS, &maintenance, 1);
    tagPeerUnit unit;
    if (session.ReadUnit(unit, NET_WAIT_MS)) session.SendUnit(1, 103);
    session.Stall(NET_WAIT_MS);
  });
  CLogonMissionManager manager;
  TestMission version(1, 4, 103);
  manager.InsertMissionItem(&version);
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  ASSERT_TRUE(manager.AvtiveMissionItem(&version, false));
  ASSERT_TRUE(PumpUntil([&]() { return !version.replies.empty(); }));
  EXPECT_EQ(version.replies, std::vector<WORD>{103});
  EXPECT_EQ(manager.GetServerStatus(), 1);
  // Setting the same address again keeps the status; another address resets it to 0, since it
  // described the former server.
  manager.SetCustomServer(ServerText(server.GetPort()).c_str());
  EXPECT_EQ(manager.GetServerStatus(), 1);
  manager.SetCustomServer(u"127.0.0.2:1");
  EXPECT_EQ(manager.GetServerStatus(), 0);
}

TEST(LogonMissionManager, TheSessionTicketOpensEveryLaterLinkToItsServerOnly) {
  // The first link hands out a ticket; every link records its first unit.
  std::mutex lock;
  std::vector<tagPeerUnit> firstUnits;
  const std::vector<BYTE> ticket(MISSION_TICKET_SIZE, 0x5A);
  const auto script = [&](CPeerSession& session) {
    tagPeerUnit unit;
    if (!session.ReadUnit(unit, NET_WAIT_MS)) return;
    bool first = false;
    {
      std::lock_guard guard(lock);
      first = firstUnits.empty();
      // The unit is stored before the read further down can overwrite it with the real request.
      firstUnits.push_back(unit);
    }
    if (first) session.SendUnit(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, ticket.data(), ticket.size());
    // A link that opens with the ticket carries its request in the second unit, so one more read
    // is needed before the 4/100 answer.
    if (unit.head.wMainCmdID == MDM_MISSION_CONTROL && !session.ReadUnit(unit, NET_WAIT_MS)) return;
    session.SendUnit(4, 100);
    session.Stall(NET_WAIT_MS);
  };
  CLoopbackServer server(script), otherServer(script);
  // Each call builds a manager of its own, so a ticket that turns up on the second link must be
  // kept somewhere that outlives the manager.
  const auto ask = [](const std::u16string& address) {
    CMissionManager manager;
    TestMission mission(4, 1, 100);
    manager.InsertMissionItem(&mission);
    manager.SetCustomServer(address.c_str());
    ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false));
    ASSERT_TRUE(PumpUntil([&]() { return !mission.replies.empty(); }));
    EXPECT_EQ(mission.replies, std::vector<WORD>{100}) << "the ticket answers no request";
  };
  ask(ServerText(server.GetPort()));
  ask(ServerText(server.GetPort()));
  ask(ServerText(otherServer.GetPort()));
  std::lock_guard guard(lock);
  // A failed ASSERT inside the lambda leaves the lambda alone, so the count is checked here before
  // the units are indexed.
  ASSERT_EQ(firstUnits.size(), 3u);
  EXPECT_EQ(firstUnits[0].head.wMainCmdID, 4) << "no ticket before the server gave one";
  EXPECT_EQ(firstUnits[1].head.wMainCmdID, MDM_MISSION_CONTROL);
  EXPECT_EQ(firstUnits[1].head.wSubCmdID, SUB_MISSION_SESSION_TICKET);
  EXPECT_EQ(firstUnits[1].data, ticket);
  EXPECT_EQ(firstUnits[2].head.wMainCmdID, 4) << "another server never sees the ticket";
}

TEST(MissionManager, DestroyedItemIsForgotten) {
  CMissionManager manager;
  {
    TestMission mission(4, 1, 100);
    manager.InsertMissionItem(&mission);
    EXPECT_EQ(mission.GetMissionManager(), &manager);
  }
  // The new mission may get the stack address of the destroyed one. Had the manager kept the old
  // pointer, this insertion could be refused as a duplicate.
  TestMission next(4, 1, 100);
  EXPECT_TRUE(manager.InsertMissionItem(&next));
}

TEST(MissionManager, ConnectsThatHangTimeOutAndRetriesStopAtTheBound) {
  CStalledListener stalled;
  // The test means something only if connects to this port neither succeed nor fail by themselves.
  ASSERT_TRUE(stalled.IsStalling());
  VirtualClockScope clock;
  CMissionManager manager;
  TestMission mission(4, 1, 100);
  manager.InsertMissionItem(&mission);
  manager.SetCustomServer(ServerText(stalled.GetPort()).c_str());
  ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false));
  // A retry starts inside the event that reports the time-out, and its own time-out counts from
  // there. With a limit of T, attempt n therefore ends at n * T: nothing at one millisecond less,
  // the event at the full time.
  for (int attempt = 1; attempt <= CMissionManager::MAX_ATTEMPTS; ++attempt) {
    clock.Advance(CStreamLink::CONNECT_TIMEOUT_MS - 1);
    EXPECT_EQ(mission.connectEvents, attempt - 1) << attempt;
    clock.Advance(1);
    EXPECT_EQ(mission.connectEvents, attempt) << attempt;
  }
  EXPECT_EQ(mission.failuresReported, 1);
  EXPECT_FALSE(mission.lastAgain);
  EXPECT_FALSE(mission.IsMissionActive());
}

TEST(MissionManager, SilentServerThatOwesAnAnswerIsABrokenLink) {
  struct Case {
    const char* name;
    bool answerFirst;  // the first request is answered, a second one is not
  };
  for (const Case& c : {Case{"no reply at all", false}, Case{"second request on the link", true}}) {
    std::atomic<int> requests{0};
    CLoopbackServer server([&](CPeerSession& session) {
      tagPeerUnit unit;
      if (!session.ReadUnit(unit, NET_WAIT_MS)) return;
      ++requests;
      if (c.answerFirst && unit.head.wSubCmdID == 1) {
        session.SendUnit(4, 50);
        if (!session.ReadUnit(unit, NET_WAIT_MS)) return;
        ++requests;
      }
      session.Stall(NET_WAIT_MS);
    });
    VirtualClockScope clock;
    CMissionManager manager;
    TestMission mission(4, 1, 100);
    ASSERT_TRUE(StartOn(manager, mission, server)) << c.name;
    if (c.answerFirst) {
      ASSERT_TRUE(PumpUntil([&]() { return mission.replies.size() == 1; })) << c.name;
      // One millisecond before the idle close the link is still usable. The second request must
      // end the idle period and start the wait for an answer on that same link.
      clock.Advance(CMissionManager::IDLE_CLOSE_MS - 1);
      mission.SetRequest(2);
      ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false)) << c.name;
      ASSERT_TRUE(PumpUntil([&]() { return requests.load() == 2; })) << c.name;
    }
    for (int attempt = 1; attempt <= CMissionManager::MAX_ATTEMPTS; ++attempt) {
      // With answerFirst the server has already counted the answered request, so attempt 1 is its
      // request 2. Retries send sub 2 again, which the script leaves unanswered, so each of them
      // adds one.
      const int sent = attempt + (c.answerFirst ? 1 : 0);
      // The clock moves only after the request has reached the server, so the client has sent it
      // and is waiting for its answer.
      ASSERT_TRUE(PumpUntil([&]() { return requests.load() == sent; }))
          << c.name << " " << attempt;
      clock.Advance(CMissionManager::ANSWER_TIMEOUT_MS - 1);
      EXPECT_EQ(mission.closeReasons.size(), std::size_t(attempt - 1)) << c.name << " " << attempt;
      clock.Advance(1);
      ASSERT_EQ(mission.closeReasons.size(), std::size_t(attempt)) << c.name << " " << attempt;
      // Silence is reported as a link error, not as bad data.
      EXPECT_EQ(mission.closeReasons.back(), MISSION_CLOSED_ERROR) << c.name;
    }
    EXPECT_EQ(mission.failuresReported, 1) << c.name;
    EXPECT_FALSE(mission.IsMissionActive()) << c.name;
    EXPECT_FALSE(manager.IsLinkConnected()) << c.name;
    // The second request went out on the first link, so both cases use the same number of links.
    EXPECT_EQ(server.GetAcceptedCount(), CMissionManager::MAX_ATTEMPTS) << c.name;
  }
}

// Once the request has been answered, the end of the link is no failure, whichever side causes it.
// The mission becomes inactive without a close event and without a retry, even though its final
// reply did not come.
TEST(MissionManager, LinkThatOwesNothingEndsQuietly) {
  struct Case {
    const char* name;
    bool serverCloses;  // else the server keeps the link open and silent
  };
  for (const Case& c : {Case{"silent after the reply", false}, Case{"closed by the server after the reply", true}}) {
    std::atomic<bool> clientClosed{false};
    CLoopbackServer server([&](CPeerSession& session) {
      tagPeerUnit unit;
      if (!session.ReadUnit(unit, NET_WAIT_MS)) return;
      session.SendUnit(4, 50);
      if (c.serverCloses) {
        session.Close();
        return;
      }
      clientClosed = session.Stall(NET_WAIT_MS);
    });
    VirtualClockScope clock;
    CMissionManager manager;
    // The reply 50 does not conclude: the mission waits for more.
    TestMission mission(4, 1, 100);
    ASSERT_TRUE(StartOn(manager, mission, server)) << c.name;
    ASSERT_TRUE(PumpUntil([&]() { return mission.replies.size() == 1; })) << c.name;
    if (c.serverCloses) {
      ASSERT_TRUE(PumpUntil([&]() { return !manager.IsLinkConnected(); })) << c.name;
    } else {
      // The link and the mission last until the very last millisecond of the idle limit, and the
      // next one ends both.
      clock.Advance(CMissionManager::IDLE_CLOSE_MS - 1);
      EXPECT_TRUE(manager.IsLinkConnected()) << c.name;
      EXPECT_TRUE(mission.IsMissionActive()) << c.name;
      clock.Advance(1);
      EXPECT_FALSE(manager.IsLinkConnected()) << c.name;
      EXPECT_TRUE(PumpUntil([&]() { return clientClosed.load(); })) << c.name;
    }
    // Running past both time-outs shows that no timer left over from the ended link reports a
    // failure or opens another link.
    clock.Advance(CMissionManager::ANSWER_TIMEOUT_MS + CMissionManager::IDLE_CLOSE_MS);
    EXPECT_FALSE(mission.IsMissionActive()) << c.name;
    EXPECT_TRUE(mission.closeReasons.empty()) << c.name;
    EXPECT_EQ(mission.failuresReported, 0) << c.name;
    EXPECT_EQ(server.GetAcceptedCount(), 1) << c.name;
  }
}

TEST(MissionManager, TimeStandsStillWhileAReplyIsHandled) {
  CLoopbackServer server([](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) session.SendUnit(4, unit.head.wSubCmdID == 1 ? 50 : 100);
  });
  VirtualClockScope clock;
  CMissionManager manager;
  TestMission mission(4, 1, 100);
  // The reply to request 1 asks for 2, then waits in a box far longer than
  // the answer time-out, while the answer to 2 is held back.
  mission.whileHandling = [&](WORD sub) {
    if (sub != 50) return;
    mission.SetRequest(2);
    manager.AvtiveMissionItem(&mission, false);
    for (int step = 0; step < 4; ++step) {
      // The clock passes four answer time-outs here, and the short real wait lets the reply to
      // request 2 reach the socket. It must neither count as late nor be handled inside this
      // handler, which is why 100 comes after 50 in the list.
      clock.Advance(CMissionManager::ANSWER_TIMEOUT_MS);
      PumpMessagesUntil([] { return false; }, 20);
    }
  };
  ASSERT_TRUE(StartOn(manager, mission, server));
  ASSERT_TRUE(PumpUntil([&]() { return mission.replies.size() == 2; }));
  EXPECT_EQ(mission.replies, (std::vector<WORD>{50, 100}));
  EXPECT_TRUE(mission.closeReasons.empty());
  EXPECT_FALSE(mission.IsMissionActive());
  EXPECT_EQ(server.GetAcceptedCount(), 1);
}

TEST(MissionManager, AReplyHandlerThatEndsItsLinkCanStartTheNextOne) {
  std::atomic<int> requests{0};
  CLoopbackServer server([&](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      ++requests;
      session.SendUnit(4, 100);
    }
  });
  // The connect time-out cannot rescue a new link that is not watched.
  VirtualClockScope clock;
  CMissionManager manager;
  // The server does not send sub 0, so the mission is not concluded by OnMissionData and the
  // handler alone decides when the link ends.
  TestMission mission(4, 1, 0);
  // The first reply concludes (link closed), then asks anew on a new link.
  mission.whileHandling = [&](WORD) {
    // The second reply must not start a third link.
    if (mission.replies.size() != 1) return;
    // This closes the link whose read event is still running. When the handler returns, that event
    // must leave alone the new link opened two lines below; otherwise the second reply would not
    // arrive.
    manager.ConcludeMissionItem(&mission, false);
    mission.SetRequest(2);
    manager.AvtiveMissionItem(&mission, false);
  };
  ASSERT_TRUE(StartOn(manager, mission, server));
  ASSERT_TRUE(PumpUntil([&]() { return mission.replies.size() == 2; }));
  EXPECT_EQ(requests.load(), 2);
  EXPECT_EQ(server.GetAcceptedCount(), 2);
  EXPECT_TRUE(mission.closeReasons.empty());
}

// Reply 11 concludes the mission while the answer to request 2 is still owed. The link has to stay
// open until 20 has been delivered, although the mission is already inactive by then.
TEST(MissionManager, ARequestSentBeforeAnEarlierOneConcludedStillGetsItsReply) {
  // The server answers only once both requests are in: 1 with 10 and 11, 2 with 20.
  std::atomic<bool> clientClosed{false};
  CLoopbackServer server([&](CPeerSession& session) {
    tagPeerUnit first, second;
    if (!session.ReadUnit(first, NET_WAIT_MS) || !session.ReadUnit(second, NET_WAIT_MS)) return;
    session.SendUnit(4, 10);
    session.SendUnit(4, 11);
    session.SendUnit(4, 20);
    clientClosed = session.Stall(NET_WAIT_MS);
  });
  struct Case {
    const char* name;
    WORD secondFinal;  // the mission concludes on this reply too (0: it leaves the link open)
  };
  for (const Case& c : {Case{"second reply leaves the link open", 0}, Case{"second reply concludes", 20}}) {
    SCOPED_TRACE(c.name);
    clientClosed = false;
    CMissionManager manager;
    TestMission mission(4, 1, 11);
    mission.whileHandling = [&](WORD sub) {
      // A secondFinal of 0 matches none of the replies, so in that case the handler does nothing.
      if (sub == c.secondFinal) manager.ConcludeMissionItem(&mission, false);
    };
    ASSERT_TRUE(StartOn(manager, mission, server));
    // The first request goes out with the link event. Changing the request before that would send
    // 2 twice and lose request 1.
    ASSERT_TRUE(PumpUntil([&]() { return manager.IsLinkConnected(); }));
    mission.SetRequest(2);
    ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false));
    ASSERT_TRUE(PumpUntil([&]() { return mission.replies.size() == 3; }));
    EXPECT_EQ(mission.replies, (std::vector<WORD>{10, 11, 20}));
    EXPECT_FALSE(mission.IsMissionActive());
    EXPECT_TRUE(mission.closeReasons.empty());
    if (c.secondFinal != 0) {
      // The last owed reply ended the link at once.
      EXPECT_FALSE(manager.IsLinkConnected());
      EXPECT_TRUE(PumpUntil([&]() { return clientClosed.load(); }));
    }
  }
}
