/*
 * Runs the face download queue in two ways: over a loopback link to a FacePeer, and by handing
 * replies straight to OnMissionData. A queued user id goes out as a (3, 310) request and stays
 * queued until its reply comes; a 310 reply stores the face and raises an event, a 311 reply only
 * removes an entry. Tests with a link have to pump messages until the mission ends, while those
 * without a server address see the ids simply stay queued.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "lobby/shell/CMissionDownload.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/FacePeer.h"
#include "tests/peers/CHeldPort.h"

namespace {

struct FaceEvent {
  DWORD userID;
  DWORD customID;
  DWORD size;
  faces::Picture pixels;
};

// Keeps what the download reports so that a test can compare it later. Release does nothing
// because the object is a plain member of the fixture and must not delete itself.
class RecordingFaceEvents : public ICustomFaceEvent {
public:
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  bool OnEventSystemFace(DWORD, WORD) override {
    ++m_nSystemFaces;
    return true;
  }
  bool OnEventCustomFace(DWORD userID, DWORD customID, const tagCustomFaceInfo& face) override {
    FaceEvent event{userID, customID, face.dwDataSize, {}};
    // The pixels are copied into the event, so the comparison after the call doesn't depend on the
    // caller's buffer.
    std::memcpy(event.pixels.data(), face.dwCustomFace, sizeof event.pixels);
    m_Events.push_back(event);
    return true;
  }
  std::vector<FaceEvent> m_Events;
  int m_nSystemFaces = 0;
};

// Lays out a reply as user id, custom id and pixels: 4 + 4 + 48 * 48 * 4 = 9224 bytes. A size of
// 9223 drops the last pixel byte and 9225 leaves one zero byte at the end. The size must be at
// least 8, or size - 8 would wrap around.
std::vector<BYTE> FaceReply(DWORD userID, DWORD customID, std::size_t size = 9224) {
  std::vector<BYTE> reply(size);
  const faces::Picture pixels = faces::Pattern(userID);
  std::memcpy(reply.data(), &userID, 4);
  std::memcpy(reply.data() + 4, &customID, 4);
  std::memcpy(reply.data() + 8, pixels.data(), std::min(sizeof pixels, size - 8));
  return reply;
}

// The main command sits in the low word and the sub-command in the high word, so (3, 310) becomes
// 0x01360003.
constexpr DWORD Command(WORD main, WORD sub) { return DWORD(main) | DWORD(sub) << 16; }

// Checks each request's command and returns the user ids in order of arrival. A request whose body
// isn't 4 bytes is listed as user 0, so it shows up as a mismatch instead of vanishing.
std::vector<DWORD> RequestedUsers(const std::vector<tagPeerUnit>& units) {
  std::vector<DWORD> users;
  for (const tagPeerUnit& unit : units) {
    EXPECT_EQ(unit.head.wMainCmdID, 3);
    EXPECT_EQ(unit.head.wSubCmdID, 310);
    DWORD user = 0;
    if (unit.data.size() == 4)
      std::memcpy(&user, unit.data.data(), 4);
    users.push_back(user);
  }
  return users;
}

// The order of the members matters: m_Download takes the manager and the event sink in its
// constructor, so both are declared before it and outlive it.
class DownloadQueueTest : public ::testing::Test {
protected:
  FaceloreFolders m_Folders;
  CCustomFaceManager m_FaceManager;
  RecordingFaceEvents m_FaceEvents;
  CMissionManager m_Manager;
  CMissionDownload m_Download{m_Manager, &m_FaceEvents};
};

TEST_F(DownloadQueueTest, FetchesQueuedFacesAndStoresThem) {
  faces::FacePeer peer;
  peer.AddFace(21, 5);
  m_Manager.SetCustomServer(peer.Address().c_str());
  m_Download.AddDownloadUser(21);
  m_Download.AddDownloadUser(22);
  // Both conditions are needed: the queue must have been answered and the mission must be over
  // before the results are read.
  ASSERT_TRUE(PumpUntil([&] { return m_Download.GetQueuedUsers().empty() && !m_Download.IsMissionActive(); }));

  EXPECT_EQ(RequestedUsers(peer.Requests()), (std::vector<DWORD>{21, 22}));
  ASSERT_EQ(m_FaceEvents.m_Events.size(), 1u);
  const FaceEvent& event = m_FaceEvents.m_Events[0];
  EXPECT_EQ(event.userID, 21u);
  EXPECT_EQ(event.customID, 5u);
  // The event carries the size of the pixels alone, 48 * 48 * 4 = 9216, without the 8 bytes of ids
  // in front.
  EXPECT_EQ(event.size, 9216u);
  EXPECT_EQ(event.pixels, faces::Pattern(21));
  tagCustomFaceInfo stored{};
  ASSERT_TRUE(m_FaceManager.LoadUserCustomFace(21, 5, stored));
  EXPECT_EQ(std::memcmp(stored.dwCustomFace, faces::Pattern(21).data(), sizeof stored.dwCustomFace), 0);
  // The peer has no face for user 22 and answers 311, which empties the queue entry but stores
  // nothing.
  EXPECT_FALSE(m_FaceManager.LoadUserCustomFace(22, 5, stored));
}

// Duplicates aren't merged. While the peer holds its answers, both requests are already sent and
// both entries still queued, so an id leaves the queue on its reply and not on sending.
TEST_F(DownloadQueueTest, SameUserTwiceIsAskedTwiceAndAnsweredOneByOne) {
  faces::FacePeer peer;
  peer.AddFace(30, 8);
  peer.Hold();
  m_Manager.SetCustomServer(peer.Address().c_str());
  m_Download.AddDownloadUser(30);
  m_Download.AddDownloadUser(30);
  ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() == 2; }));
  EXPECT_EQ(RequestedUsers(peer.Requests()), (std::vector<DWORD>{30, 30}));
  EXPECT_EQ(m_Download.GetQueuedUsers(), (std::vector<DWORD>{30, 30}));
  EXPECT_TRUE(m_Download.IsMissionActive());

  peer.Release();
  ASSERT_TRUE(PumpUntil([&] { return m_FaceEvents.m_Events.size() == 2; }));
  ASSERT_TRUE(PumpUntil([&] { return !m_Download.IsMissionActive(); }));
  EXPECT_TRUE(m_Download.GetQueuedUsers().empty());
  // Both requests travelled over a single link.
  EXPECT_EQ(peer.Links(), 1);
}

// No id is queued and no link exists here; the reply alone carries the user and custom id needed
// to store the face.
TEST_F(DownloadQueueTest, RepliesForUsersNotQueuedStillStoreAndConclude) {
  const std::vector<BYTE> reply = FaceReply(40, 3);
  EXPECT_TRUE(m_Download.OnMissionData(Command(3, 310), reply.data(), WORD(reply.size())));
  ASSERT_EQ(m_FaceEvents.m_Events.size(), 1u);
  EXPECT_EQ(m_FaceEvents.m_Events[0].userID, 40u);
  tagCustomFaceInfo stored{};
  EXPECT_TRUE(m_FaceManager.LoadUserCustomFace(40, 3, stored));
  EXPECT_FALSE(m_Download.IsMissionActive());
}

TEST_F(DownloadQueueTest, MalformedRepliesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    DWORD command;
    std::vector<BYTE> data;
    bool accepted;
  };
  const DWORD user = 50;
  std::vector<BYTE> noFaceLong(5, 0);
  std::memcpy(noFaceLong.data(), &user, 4);
  // Only the two known commands have their size checked, and a wrong size returns false. Any other
  // command is passed over with true, even when its data looks like a valid face.
  const Case cases[] = {
      {"face one byte short", Command(3, 310), FaceReply(user, 2, 9223), false},
      {"face one byte long", Command(3, 310), FaceReply(user, 2, 9225), false},
      {"no-face reply too long", Command(3, 311), noFaceLong, false},
      {"other sub-command", Command(3, 312), FaceReply(user, 2), true},
      {"other main command", Command(2, 310), FaceReply(user, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Download.AddDownloadUser(user);  // no server: stays queued
    // Each pass adds one more entry for user 50, so the queue is compared with a snapshot and not
    // with a fixed list.
    const std::vector<DWORD> before = m_Download.GetQueuedUsers();
    EXPECT_EQ(m_Download.OnMissionData(c.command, c.data.data(), WORD(c.data.size())), c.accepted);
    EXPECT_EQ(m_Download.GetQueuedUsers(), before);
    EXPECT_TRUE(m_FaceEvents.m_Events.empty());
    tagCustomFaceInfo stored{};
    EXPECT_FALSE(m_FaceManager.LoadUserCustomFace(user, 2, stored));
  }
}

// One reply settles one request: from 60, 61, 60 the first 60 goes and 61, 60 remain. A reply for
// user 99, who isn't queued, is accepted and changes nothing.
TEST_F(DownloadQueueTest, NoFaceReplyRemovesOneEntry) {
  m_Download.AddDownloadUser(60);
  m_Download.AddDownloadUser(61);
  m_Download.AddDownloadUser(60);
  const DWORD user = 60;
  EXPECT_TRUE(m_Download.OnMissionData(Command(3, 311), &user, 4));
  EXPECT_EQ(m_Download.GetQueuedUsers(), (std::vector<DWORD>{61, 60}));
  const DWORD stranger = 99;
  EXPECT_TRUE(m_Download.OnMissionData(Command(3, 311), &stranger, 4));
  EXPECT_EQ(m_Download.GetQueuedUsers(), (std::vector<DWORD>{61, 60}));
  EXPECT_TRUE(m_FaceEvents.m_Events.empty());
}

TEST_F(DownloadQueueTest, UnreachableServerKeepsTheQueueForTheNextTry) {
  const CHeldPort closed;
  const WORD closedPort = closed.GetPort();
  ASSERT_NE(closedPort, 0);
  m_Manager.SetCustomServer(faces::LoopbackAddress(closedPort).c_str());
  m_Download.AddDownloadUser(70);
  ASSERT_TRUE(PumpUntil([&] { return !m_Download.IsMissionActive(); }));
  // The failed connection ends the mission but no reply has come, so the id stays.
  EXPECT_EQ(m_Download.GetQueuedUsers(), (std::vector<DWORD>{70}));

  // The next id brings the whole queue along.
  faces::FacePeer peer;
  peer.AddFace(70, 1);
  peer.AddFace(71, 2);
  m_Manager.SetCustomServer(peer.Address().c_str());
  m_Download.AddDownloadUser(71);
  ASSERT_TRUE(PumpUntil([&] { return m_FaceEvents.m_Events.size() == 2 && !m_Download.IsMissionActive(); }));
  // The older id is sent first, although only 71 was added after the server became reachable.
  EXPECT_EQ(RequestedUsers(peer.Requests()), (std::vector<DWORD>{70, 71}));
  EXPECT_TRUE(m_Download.GetQueuedUsers().empty());
}

}  // namespace
