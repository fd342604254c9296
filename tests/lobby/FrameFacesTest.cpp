/*
 * Checks the frame as the receiver of face events and as the starter of face downloads. An event
 * for the own user updates the global user data and tells the platform; one for another user goes
 * to the rosters of the open rooms. Downloads are requested by a window message or through the
 * face manager and end up in the frame's mission queue. The clock is virtual except where a real
 * link is used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/FacePeer.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"
#include "tests/lobby/PlatformEventWindow.h"
#include "tests/lobby/QuietRoom.h"

namespace {

constexpr DWORD kOwnUser = 500;

class FrameFacesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    // The own id is what the frame compares with an event's user, so it must be set before any
    // event.
    m_UserInfo.GetGlobalUserData()->dwUserID = kOwnUser;
    ASSERT_TRUE(m_Frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    m_Events.RegisterEventWnd(m_Listener);
  }
  void TearDown() override {
    // The rooms are child windows of the frame, so they go before it.
    m_Frame.GetRooms().DeleteAll();
    m_Frame.DestroyWindow();
    PumpPendingMessages();
    // The clock setting is shared by the whole process and has to be put back for later tests.
    SetVirtualClock(false);
  }
  tagGlobalUserData& Own() { return *m_UserInfo.GetGlobalUserData(); }
  // The size is passed separately from the pixels because the tests use two: the whole structure
  // for an upload and 9216, the pixels alone, for a download.
  static tagCustomFaceInfo Face(DWORD seed, DWORD size) {
    tagCustomFaceInfo face{};
    face.dwDataSize = size;
    const faces::Picture pixels = faces::Pattern(seed);
    std::memcpy(face.dwCustomFace, pixels.data(), sizeof face.dwCustomFace);
    return face;
  }

  FaceloreFolders m_Folders;
  CGlobalUserInfo m_UserInfo;
  CPlatformEvent m_Events;
  CCustomFaceManager m_FaceManager;
  EventWindow m_Listener;
  CFrameWithoutLogonWindow m_Frame;
};

TEST_F(FrameFacesTest, AnswersItsFaceEventsByInterfaceId) {
  auto* base = static_cast<IUnknownEx*>(m_Frame.QueryInterface(IID_IUnknownEx, VER_IUnknownEx));
  ASSERT_NE(base, nullptr);
  // A void pointer must be cast back to the very interface that was asked for, since the bases of
  // one object can lie at different addresses.
  auto* events = static_cast<ICustomFaceEvent*>(base->QueryInterface(IID_ICustomFaceEvent, VER_IUnknownEx));
  EXPECT_EQ(events, static_cast<ICustomFaceEvent*>(&m_Frame));
  // The interface id is right in both calls but the version differs from the one accepted above,
  // so the answer is null.
  EXPECT_EQ(m_Frame.QueryInterface(IID_ICustomFaceEvent, 0x01020100), nullptr);
  EXPECT_EQ(m_Frame.QueryInterface(IID_ICustomFaceEvent, 0x01010101), nullptr);
}

TEST_F(FrameFacesTest, OwnFaceChangesReachTheUserDataAndThePlatform) {
  Own().wFaceID = 3;
  const tagCustomFaceInfo uploaded = Face(1, sizeof(tagCustomFaceInfo));
  EXPECT_TRUE(m_Frame.OnEventCustomFace(kOwnUser, 77, uploaded));
  EXPECT_EQ(Own().dwCustomID, 77u);
  EXPECT_EQ(std::memcmp(&Own().CustomFaceInfo, &uploaded, sizeof uploaded), 0);
  EXPECT_EQ(m_Listener.m_Events, (std::vector<WORD>{PLATFORM_EVENT_USER_INFO}));

  // Choosing a system face drops the custom one: the id returns to 0 and the whole picture
  // structure is cleared.
  EXPECT_TRUE(m_Frame.OnEventSystemFace(kOwnUser, 8));
  EXPECT_EQ(Own().wFaceID, 8);
  EXPECT_EQ(Own().dwCustomID, 0u);
  const tagCustomFaceInfo none{};
  EXPECT_EQ(std::memcmp(&Own().CustomFaceInfo, &none, sizeof none), 0);
  EXPECT_EQ(m_Listener.m_Events.size(), 2u);
  // A face of the second row leaves the default-face flag clear; one of
  // the first row sets it.
  EXPECT_EQ(Own().cbDefaultFace, 0);
  // Face 5 sets the flag where face 8 left it clear. Each own change sends one event, so these two
  // calls bring the count from 2 to 4.
  EXPECT_TRUE(m_Frame.OnEventSystemFace(kOwnUser, 5));
  EXPECT_EQ(Own().cbDefaultFace, 1);
  EXPECT_TRUE(m_Frame.OnEventSystemFace(kOwnUser, 8));
  EXPECT_EQ(m_Listener.m_Events.size(), 4u);

  // Another user's face leaves the own data and the platform alone.
  EXPECT_TRUE(m_Frame.OnEventSystemFace(kOwnUser + 1, 2));
  EXPECT_TRUE(m_Frame.OnEventCustomFace(kOwnUser + 1, 5, uploaded));
  // Face 8, custom id 0 and the count of 4 are all still those of the own user's last change.
  EXPECT_EQ(Own().wFaceID, 8);
  EXPECT_EQ(Own().dwCustomID, 0u);
  EXPECT_EQ(m_Listener.m_Events.size(), 4u);
}

TEST_F(FrameFacesTest, CustomFacesReachTheUsersOfEveryRoom) {
  std::vector<IPlazaRosterly*> rosters;
  for (WORD server : {1, 2}) {
    // The test doesn't delete the room itself; TearDown clears the frame's room list.
    auto* room = new CQuietRoom(server);
    ASSERT_TRUE(room->Create(IDD_SERVER_VIEW_ITEM, &m_Frame));
    m_Frame.GetRooms().ActiveServerViewItem(room);
    ASSERT_NE(room->GetParts().context.GetPlazaRosterly(), nullptr);
    rosters.push_back(room->GetParts().context.GetPlazaRosterly());
  }
  tagUserInfo info{};
  info.dwUserID = 31;
  IClientUserItem* inFirst = rosters[0]->ActiveUserItem(info, nullptr);
  ASSERT_NE(inFirst, nullptr);

  const tagCustomFaceInfo face = Face(31, 9216);
  EXPECT_TRUE(m_Frame.OnEventCustomFace(31, 12, face));
  EXPECT_EQ(inFirst->GetCustomFaceID(), 12u);
  EXPECT_EQ(std::memcmp(inFirst->GetCustomFace(), &face, sizeof face), 0);
  // The face is given to users already present; it doesn't add user 31 to the second room.
  EXPECT_EQ(rosters[1]->SearchUserByUserID(31), nullptr);
}

TEST_F(FrameFacesTest, DownloadMessageQueuesTheUser) {
  DWORD user = 44;
  // WPARAM points to the user ids and LPARAM is their count. A null pointer or a count of 0
  // returns -1 and queues nothing.
  EXPECT_EQ(m_Frame.SendMessage(WM_DOWNLOAD_CUSTOM_FACE, 0, 1), LRESULT(-1));
  EXPECT_EQ(m_Frame.SendMessage(WM_DOWNLOAD_CUSTOM_FACE, reinterpret_cast<WPARAM>(&user), 0), LRESULT(-1));
  EXPECT_TRUE(m_Frame.GetMissionDownload().GetQueuedUsers().empty());
  m_Frame.SendMessage(WM_DOWNLOAD_CUSTOM_FACE, reinterpret_cast<WPARAM>(&user), 1);
  EXPECT_EQ(m_Frame.GetMissionDownload().GetQueuedUsers(), (std::vector<DWORD>{44}));
}

TEST_F(FrameFacesTest, MissingFacesAreFetchedThroughTheFrame) {
  // The loopback exchange takes real time, so the virtual clock from SetUp is switched off.
  SetVirtualClock(false);
  faces::FacePeer peer;
  peer.AddFace(kOwnUser + 7, 4);
  // The download takes its server from this global name, so it must be set before the request.
  CGlobalServer::SetLastServerName(peer.Address().c_str());
  // The face manager asks the frame that created itself after it.
  ASSERT_TRUE(m_FaceManager.DownloadUserCustomFace(kOwnUser + 7, 4));
  ASSERT_TRUE(PumpUntil([&] { return !m_Frame.GetMissionDownload().IsMissionActive(); }));
  tagCustomFaceInfo stored{};
  EXPECT_TRUE(m_FaceManager.LoadUserCustomFace(kOwnUser + 7, 4, stored));
  EXPECT_EQ(peer.Links(), 1);
}

}  // namespace
