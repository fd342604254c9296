// A room's user and group menus: when they open, who the menu users are,
// and the places they open from.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/room/CRoomUserMenu.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/win32/ModalScript.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

constexpr DWORD THIRD_USER_ID = 4713;

// The usual logon with a room rule and the own user's master order.
std::vector<tagRoomUnit> RoomReplies(DWORD serverRule, BYTE myMasterOrder) {
  std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
  const peer::tagRoomConfig config{8, 2, 0, serverRule};
  replies[1].data = Bytes(config);
  replies[4].data[offsetof(peer::tagUserEnterHead, cbOrders) + 2] = myMasterOrder;
  return replies;
}

class RoomMenuTest : public ::testing::Test {
protected:
  void Enter(DWORD serverRule = 0, BYTE myMasterOrder = 0) {
    server.SetLogonReplies(RoomReplies(serverRule, myMasterOrder));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 2, 1, peer::US_SIT, u"third"));
    ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted || room->SearchUserItem(THIRD_USER_ID) != nullptr; }));
    ASSERT_FALSE(lobby.log.deleted);
  }
  void TearDown() override { ClearModalAnswers(); }
  std::vector<DWORD> MenuUserIDs() const {
    std::vector<DWORD> ids;
    const CDArray<IClientUserItem*>& users = room->GetMenuUserItems();
    for (int i = 0; i < users.m_nElementCount; ++i) ids.push_back(users.m_pData[i]->GetUserID());
    return ids;
  }
  // Whether a menu took the queued answer (it was shown).
  bool MenuShown(const std::function<void()>& open) {
    PushModalAnswer(0);
    open();
    const bool shown = PendingModalAnswers() == 0;
    ClearModalAnswers();
    return shown;
  }

  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

TEST_F(RoomMenuTest, TheUserMenuRemembersItsUserAndTheGroupMenuItsUsers) {
  Enter();
  IClientUserItem* other = room->SearchUserItem(OTHER_USER_ID);
  IClientUserItem* third = room->SearchUserItem(THIRD_USER_ID);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(MenuShown([&] { room->ShowUserMenu(other); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{OTHER_USER_ID}));
  IClientUserItem* users[2] = {third, other};
  EXPECT_TRUE(MenuShown([&] { room->ShowGroupMenu(users, 2); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID, OTHER_USER_ID}));
  // No users, no menu: the menu users stay.
  EXPECT_FALSE(MenuShown([&] { room->ShowGroupMenu(users, 0); }));
  EXPECT_FALSE(MenuShown([&] { room->ShowGroupMenu(nullptr, 2); }));
  EXPECT_FALSE(MenuShown([&] { room->ShowUserMenu(nullptr); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID, OTHER_USER_ID}));
}

TEST_F(RoomMenuTest, AUserWhoLeavesIsNoLongerAMenuUser) {
  Enter();
  IClientUserItem* users[2] = {room->SearchUserItem(THIRD_USER_ID), room->SearchUserItem(OTHER_USER_ID)};
  ASSERT_TRUE(MenuShown([&] { room->ShowGroupMenu(users, 2); }));
  server.Queue(3, 104, UserStatusRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, 0, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return room->SearchUserItem(THIRD_USER_ID) == nullptr; }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{OTHER_USER_ID}));
}

TEST_F(RoomMenuTest, ARightClickOnASeatedUserInTheGridOpensTheUserMenu) {
  Enter();
  EXPECT_TRUE(MenuShown([&] { room->OnRButtonHitTable(2, 1); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID}));
  // An empty chair opens nothing.
  EXPECT_FALSE(MenuShown([&] { room->OnRButtonHitTable(2, 0); }));
}

TEST_F(RoomMenuTest, ARatedUsersMenuOpensWithItsNameCardDrawn) {
  Enter();
  // A score record gives the user a rating.
  std::vector<BYTE> score(4 + sizeof(tagUserScore), 0);
  const DWORD id = THIRD_USER_ID;
  const LONG rating = 1720;
  std::memcpy(score.data(), &id, 4);
  std::memcpy(score.data() + 4, &rating, 4);
  server.Queue(3, 103, score);
  ASSERT_TRUE(PumpUntil([&]() {
    CClientUserItem* user = room->GetPlazaRosterly()->SearchUserByUserID(THIRD_USER_ID);
    return user != nullptr && user->GetUserScoreBlock().lRatingScore == rating;
  }));
  EXPECT_TRUE(MenuShown([&] { room->ShowUserMenu(room->SearchUserItem(THIRD_USER_ID)); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID}));
}

TEST_F(RoomMenuTest, AnAnonymousRoomOpensNoMenuEvenForAnAdministrator) {
  Enter(SERVER_RULE_ANONYMOUS, 3);
  IClientUserItem* users[1] = {room->SearchUserItem(THIRD_USER_ID)};
  ASSERT_NE(users[0], nullptr);
  EXPECT_FALSE(MenuShown([&] { room->ShowUserMenu(users[0]); }));
  EXPECT_FALSE(MenuShown([&] { room->ShowGroupMenu(users, 1); }));
  EXPECT_TRUE(MenuUserIDs().empty());
}

TEST_F(RoomMenuTest, ARoomNotInServiceOpensNoMenu) {
  server.SetLogonReplies({});
  room = lobby.Enter(server.GetPort());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_LogonSent));
  CClientUserItem someone;
  IClientUserItem* users[1] = {&someone};
  EXPECT_FALSE(MenuShown([&] { room->ShowUserMenu(&someone); }));
  EXPECT_FALSE(MenuShown([&] { room->ShowGroupMenu(users, 1); }));
}

}  // namespace
