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
  // The replies are changed by position: number 1 becomes the room's configuration, and number 4
  // gets the master order in the third byte of its cbOrders field. A change of order in
  // LogonReplies has to be followed here.
  std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
  const peer::tagRoomConfig config{8, 2, 0, serverRule};
  replies[1].data = Bytes(config);
  replies[4].data[offsetof(peer::tagUserEnterHead, cbOrders) + 2] = myMasterOrder;
  return replies;
}

// Drives a real room against a scripted server. Enter logs on and seats a third user, each test
// then opens menus, and a queue of prepared answers stands in for the person clicking: an answer
// taken from the queue proves that a menu was shown.
class RoomMenuTest : public ::testing::Test {
protected:
  // Has to return void, because a failed ASSERT leaves the function with a plain return. The third
  // user goes to table 2, chair 1, which the seating test relies on.
  void Enter(DWORD serverRule = 0, BYTE myMasterOrder = 0) {
    server.SetLogonReplies(RoomReplies(serverRule, myMasterOrder));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 2, 1, peer::US_SIT, u"third"));
    // The wait also ends when the room is gone, and that is asked first, so a deleted room is
    // never searched.
    ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted || room->SearchUserItem(THIRD_USER_ID) != nullptr; }));
    ASSERT_FALSE(lobby.log.deleted);
  }
  // An answer left in the queue would be taken by the first menu of a later test.
  void TearDown() override { ClearModalAnswers(); }
  std::vector<DWORD> MenuUserIDs() const {
    std::vector<DWORD> ids;
    // Read afresh on each call, in the order of the room's own list, so tests can check the order
    // as well as the members.
    const CDArray<IClientUserItem*>& users = room->GetParts().userMenus.GetMenuUserItems();
    for (int i = 0; i < users.m_nElementCount; ++i) ids.push_back(users.m_pData[i]->GetUserID());
    return ids;
  }
  // Whether a menu took the queued answer (it was shown).
  bool MenuShown(const std::function<void()>& open) {
    // Zero is no menu command, so the menu opens and closes without doing anything.
    PushModalAnswer(0);
    open();
    const bool shown = PendingModalAnswers() == 0;
    // When no menu opened, the answer is still waiting and has to go, or the next call would count
    // one too many.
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
  EXPECT_TRUE(MenuShown([&] { room->GetParts().userMenus.ShowUserMenu(other); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{OTHER_USER_ID}));
  // Third before other, the reverse of their ids, so the later check shows that the given order is
  // kept and nothing is sorted.
  IClientUserItem* users[2] = {third, other};
  EXPECT_TRUE(MenuShown([&] { room->GetParts().userMenus.ShowGroupMenu(users, 2); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID, OTHER_USER_ID}));
  // No users, no menu: the menu users stay.
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowGroupMenu(users, 0); }));
  // Three ways to ask for nothing: a count of 0, a null array with a count of 2, and a null user.
  // None may clear the list of the last menu.
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowGroupMenu(nullptr, 2); }));
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowUserMenu(nullptr); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID, OTHER_USER_ID}));
}

TEST_F(RoomMenuTest, AUserWhoLeavesIsNoLongerAMenuUser) {
  Enter();
  IClientUserItem* users[2] = {room->SearchUserItem(THIRD_USER_ID), room->SearchUserItem(OTHER_USER_ID)};
  ASSERT_TRUE(MenuShown([&] { room->GetParts().userMenus.ShowGroupMenu(users, 2); }));
  // Table and chair 0xFFFF with status 0 tell the room that the user has left.
  server.Queue(3, 104, UserStatusRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, 0, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return room->SearchUserItem(THIRD_USER_ID) == nullptr; }));
  // MenuUserIDs asks each listed user for his id, so someone who leaves has to be taken out of the
  // menu's list as well as out of the room.
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{OTHER_USER_ID}));
}

TEST_F(RoomMenuTest, ARightClickOnASeatedUserInTheGridOpensTheUserMenu) {
  Enter();
  EXPECT_TRUE(MenuShown([&] { room->GetParts().seating.OnRButtonHitTable(2, 1); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID}));
  // An empty chair opens nothing.
  EXPECT_FALSE(MenuShown([&] { room->GetParts().seating.OnRButtonHitTable(2, 0); }));
}

TEST_F(RoomMenuTest, ARatedUsersMenuOpensWithItsNameCardDrawn) {
  Enter();
  // A score record gives the user a rating.
  std::vector<BYTE> score(4 + sizeof(tagUserScore), 0);
  const DWORD id = THIRD_USER_ID;
  const LONG rating = 1720;
  // The record starts with the user id and the rating, at bytes 0 and 4; the rest stays zero.
  std::memcpy(score.data(), &id, 4);
  std::memcpy(score.data() + 4, &rating, 4);
  server.Queue(3, 103, score);
  ASSERT_TRUE(PumpUntil([&]() {
    // Looked up again on each pass, since the records are handled while the pump runs.
    IClientUserItem* user = room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(THIRD_USER_ID);
    return user != nullptr && user->GetUserScoreBlock().lRatingScore == rating;
  }));
  EXPECT_TRUE(MenuShown([&] { room->GetParts().userMenus.ShowUserMenu(room->SearchUserItem(THIRD_USER_ID)); }));
  EXPECT_EQ(MenuUserIDs(), (std::vector<DWORD>{THIRD_USER_ID}));
}

TEST_F(RoomMenuTest, AskingForAPlayersInformationReopensHisMenuWithHisNameCard) {
  Enter();
  // Known by his short record only: the menu offers "查看玩家信息".
  PushModalAnswer(int(IDM_USER_INFO));
  room->GetParts().userMenus.ShowUserMenu(room->SearchUserItem(THIRD_USER_ID));
  ASSERT_EQ(PendingModalAnswers(), 0u);
  // Choosing the command sends exactly one request, which carries only the user's id.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 14) == 1; }));
  EXPECT_EQ(server.Received(3, 14)[0].data, Bytes(THIRD_USER_ID));
  // The full record answers; his menu opens again, now without the request.
  PushModalAnswer(int(IDM_USER_INFO));
  server.Queue(3, 101, FullUserRecord(THIRD_USER_ID, 1720, 2, peer::US_SIT, u"third", u""));
  // The second answer is used up only if the menu opens again by itself, as the test does not call
  // ShowUserMenu a second time.
  ASSERT_TRUE(PumpUntil([&]() { return PendingModalAnswers() == 0; }));
  IClientUserItem* third = room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(THIRD_USER_ID);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetUserScoreBlock().lRatingScore + 0, 1720);
  // A further user serves as a marker. Waiting for him gives a repeated request time to show, so
  // the count of 1 below says that the reopened menu sent none.
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID + 1, 0xFFFF, 0xFFFF, peer::US_FREE, u"marker"));
  ASSERT_TRUE(PumpUntil([&]() { return room->SearchUserItem(THIRD_USER_ID + 1) != nullptr; }));
  EXPECT_EQ(server.Count(3, 14), 1u);
  // What heads the reopened menu: his card with name and rating drawn.
  HBITMAP card = CRoomUserMenu::CreateNameCard(*third, room->GetParts().context.GetGameLevelParser());
  ASSERT_NE(card, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(card, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, CRoomUserMenu::NAME_CARD_WIDTH);
  EXPECT_EQ(info.bmHeight, CRoomUserMenu::NAME_CARD_HEIGHT);
  HDC dc = CreateCompatibleDC(nullptr);
  // GetPixel needs the bitmap selected into a device context. The old object goes back before the
  // bitmap is deleted, since a selected bitmap must not be deleted, and the card is the caller's
  // to delete.
  HGDIOBJ old = SelectObject(dc, card);
  // Blue ink of the nickname on the first line, grey ink of the rating and
  // the record below it.
  int nameInk = 0, textInk = 0;
  // The outermost pixel on each side is left out so that a frame does not count as ink.
  for (int y = 1; y < info.bmHeight - 1; ++y)
    for (int x = 1; x < info.bmWidth - 1; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      const int red = GetRValue(pixel), green = GetGValue(pixel), blue = GetBValue(pixel);
      // Pure blue (0, 0, 255) passes, as 255 > 60, while a grey of 128 does not, as 128 is not
      // above 188. Below row 21 that same grey counts as text, being under 160 in all three
      // colours.
      if (y < 21 && blue > red + 60) ++nameInk;
      if (y >= 21 && red < 160 && green < 160 && blue < 160) ++textInk;
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(card);
  // Low limits on purpose: they show that something was drawn in each part without fixing the font
  // or its smoothing.
  EXPECT_GT(nameInk, 20);
  EXPECT_GT(textInk, 100);
}

TEST_F(RoomMenuTest, AnAnonymousRoomOpensNoMenuEvenForAnAdministrator) {
  // A master order of 3 is given to show that the anonymous rule comes before the user's rights.
  Enter(SERVER_RULE_ANONYMOUS, 3);
  IClientUserItem* users[1] = {room->SearchUserItem(THIRD_USER_ID)};
  ASSERT_NE(users[0], nullptr);
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowUserMenu(users[0]); }));
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowGroupMenu(users, 1); }));
  EXPECT_TRUE(MenuUserIDs().empty());
}

TEST_F(RoomMenuTest, ARoomNotInServiceOpensNoMenu) {
  // Without logon replies the room stays at the sent logon. Enter cannot be used here, because it
  // waits for the room to be in service.
  server.SetLogonReplies({});
  room = lobby.Enter(server.GetPort());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_LogonSent));
  // A user who exists but belongs to no room, so the refusal is not due to a null pointer or an
  // empty list.
  CClientUserItem someone;
  IClientUserItem* users[1] = {&someone};
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowUserMenu(&someone); }));
  EXPECT_FALSE(MenuShown([&] { room->GetParts().userMenus.ShowGroupMenu(users, 1); }));
}

}  // namespace
