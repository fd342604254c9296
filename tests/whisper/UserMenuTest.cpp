// The user menu and the group menu: which items appear, in which order,
// greyed, ticked or as the default item.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lobby/room/CRoomUserMenu.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/win32/WinGdi.h"

namespace {

// One menu entry reduced to what the tests compare. The defaulted comparison covers id, text and
// flags together, so a single EXPECT_EQ on two vectors checks order, wording and state at once.
struct MenuItem {
  UINT id;
  std::u16string text;
  UINT flags;  // MF_GRAYED, MF_CHECKED, MF_DEFAULT, MF_BITMAP, MF_SEPARATOR
  bool operator==(const MenuItem&) const = default;
};

// Lets gtest print an entry when a comparison fails. Each UTF-16 unit above ASCII becomes one
// question mark, so a Chinese text shows only its length and the id has to identify the item.
std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
  std::string text;
  for (char16_t c : item.text) text += c < 0x80 ? char(c) : '?';
  return out << "{" << item.id << ", \"" << text << "\", " << item.flags << "}";
}

// ItemsOf pushes this constant for a separator, whatever id or text the menu reports for it, so
// expected lists can name it too.
const MenuItem SEPARATOR{0, u"", MF_SEPARATOR};

// Reads a built menu back by position, so the result keeps the order on screen. The texts are
// copied, which lets the result outlive the menu.
std::vector<MenuItem> ItemsOf(CSkinMenu& menu) {
  std::vector<MenuItem> items;
  CMenu& handle = menu.GetMenu();
  for (int i = 0; i < handle.GetMenuItemCount(); ++i) {
    const UINT state = handle.GetMenuState(UINT(i), MF_BYPOSITION);
    CString text;
    handle.GetMenuString(UINT(i), text, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      items.push_back(SEPARATOR);
      continue;
    }
    // The text of a bitmap item is replaced by an empty one, and the state is cut down to the four
    // flags the tests name. Other state bits therefore cannot break a comparison.
    items.push_back({handle.GetMenuItemID(i), (state & MF_BITMAP) ? u"" : text.Str(),
                     state & (MF_GRAYED | MF_CHECKED | MF_DEFAULT | MF_BITMAP)});
  }
  return items;
}

// The plain values a test sets for one user. The defaults describe a free user with id 2, no seat,
// no orders and no society, so a test changes only the facts it is about. The default nickname is
// the one inside the brackets of the expected texts.
struct UserFacts {
  DWORD id = 2;
  std::u16string nick = u"阿甘";
  BYTE status = US_FREE;
  WORD table = INVALID_TABLE;
  WORD chair = INVALID_CHAIR;
  DWORD flags = 0;
  BYTE companion = COMPANION_NONE;
  LONG rating = 0;
  DWORD society = 0;
  BYTE societyRole = 0;
  BYTE masterOrder = 0;
  BYTE memberOrder = 0;
  BYTE platform = 0;
  DWORD experience = 0;
  std::vector<WORD> watched;
};

// Turns the facts into a zeroed tagUserInfo and hands it to the item. The companion mark is no
// part of that record here and is set by its own call.
void Fill(CClientUserItem& item, const UserFacts& facts) {
  tagUserInfo info{};
  info.dwUserID = facts.id;
  // Copying stops one unit short of the array, and the zeroed record supplies the terminator.
  for (std::size_t i = 0; i < facts.nick.size() && i + 1 < LEN_USER_NICKNAME; ++i) info.szNickName[i] = facts.nick[i];
  // Index 2 of cbOrders carries the administrator order and index 4 the member order. The other
  // entries stay zero.
  info.cbOrders[2] = facts.masterOrder;
  info.cbOrders[4] = facts.memberOrder;
  info.dwSocietyID = facts.society;
  info.cbSocietyRole = facts.societyRole;
  info.Score.lRatingScore = facts.rating;
  info.Score.dwExperience = facts.experience;
  info.cbPlatform = facts.platform;
  info.wTableID = facts.table;
  info.wChairID = facts.chair;
  // Unused places must hold INVALID_TABLE and not zero, because tables count from zero and a zero
  // would read as a watched table.
  WORD watched[MAX_LOOKON_TABLE] = {INVALID_TABLE, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE};
  for (std::size_t i = 0; i < facts.watched.size(); ++i) watched[i] = facts.watched[i];
  // The copy goes by byte offset, so it does not depend on how the member is aligned inside the
  // record.
  std::memcpy(reinterpret_cast<BYTE*>(&info) + offsetof(tagUserInfo, wLookonTable), watched, sizeof watched);
  info.cbUserStatus = facts.status;
  info.dwUserFlags = facts.flags;
  item.SetUserInfo(info, nullptr);
  item.SetCompanion(facts.companion);
}

class UserMenuTest : public ::testing::Test {
protected:
  // Seats the own user at table 3 without a game running. With these facts the invitations are
  // enabled, so a test that expects them greyed has to change something first.
  void SetUp() override {
    myFacts.id = 1;
    myFacts.nick = u"自己";
    myFacts.status = US_SIT;
    myFacts.table = 3;
    myFacts.chair = 0;
  }
  // Fills both users again on each call, so a test may change myFacts or userFacts between two
  // calls and see the effect. Values set directly on the items would be overwritten; only the room
  // settings carry over.
  std::vector<MenuItem> UserMenu() {
    Fill(me, myFacts);
    Fill(user, userFacts);
    room.pMySelfUser = &me;
    CSkinMenu menu;
    EXPECT_TRUE(menu.CreatePopupMenu());
    CRoomUserMenu::BuildUserMenu(menu, user, room);
    return ItemsOf(menu);
  }
  // The flags of the item with that id, or -1 when it is not there.
  int FlagsOf(UINT id) {
    // Builds a fresh menu and takes the first match. This suits ids that occur once; 32803 stands
    // for several items of one menu and has to be checked by position. An enabled, unticked item
    // gives 0, which is why absence is -1.
    for (const MenuItem& item : UserMenu())
      if (item.id == id) return int(item.flags);
    return -1;
  }

  UserFacts myFacts;
  UserFacts userFacts;
  CClientUserItem me;
  CClientUserItem user;
  tagUserMenuRoom room;
};

TEST_F(UserMenuTest, AnotherUsersMenuListsItsItemsInOrder) {
  userFacts.platform = 2;
  const std::vector<MenuItem> expected = {
      {32782, u"查看玩家信息", 0},
      SEPARATOR,
      {32803, u"安卓手机登录", 0},
      SEPARATOR,
      {32776, u"查看棋谱", 0},
      {32777, u"赠送银两", 0},
      {32779, u"复制昵称", 0},
      {32820, u"对 [ 阿甘 ] 说(公开)", 0},
      {32781, u"与 [ 阿甘 ] 私聊", MF_DEFAULT},
      SEPARATOR,
      {32832, u"旁观 [ 阿甘 ] 对局", MF_GRAYED},
      {32834, u"坐到 [ 阿甘 ] 的对局室", MF_GRAYED},
      {32823, u"邀请 [ 阿甘 ] 下付费指导棋", 0},
      {32822, u"邀请 [ 阿甘 ] 下棋", 0},
      SEPARATOR,
      {32801, u"设置为好友", 0},
      {32802, u"设置为厌恶", 0},
      SEPARATOR,
      {32780, u"查看用户位置", MF_GRAYED},
  };
  EXPECT_EQ(UserMenu(), expected);
}

TEST_F(UserMenuTest, TheOwnMenuHasNoWhisperSeatInvitationCompanionOrAdministration) {
  myFacts.rating = 1650;
  myFacts.society = 77;
  myFacts.masterOrder = 3;
  myFacts.table = 4;
  myFacts.chair = 1;
  myFacts.watched = {2, 7};
  // The equal id makes this the own menu. The copy has to come after the changes to myFacts, since
  // the two sets of facts are filled in separately.
  userFacts = myFacts;
  CClientUserItem target;
  // The chat target is a second user with the default nickname, so the cancel item names him and
  // not the own user.
  Fill(target, UserFacts{});
  room.pChatTarget = &target;
  // With each right bit set and administrator order 3, only the fact that the user is oneself can
  // keep kicking and forbidding out of the menu.
  room.dwMasterRight = 0xFFFFFFFF;
  HBITMAP card = CreateBitmap(120, 40, 1, 32, nullptr);
  ASSERT_NE(card, nullptr);
  room.hNameCard = card;
  // Table numbers are shown counting from one: table 4 appears as 5, and the watched tables 2 and
  // 7 appear as 3 and 8. The name card comes back with an empty text because ItemsOf drops the
  // text of bitmap items.
  const std::vector<MenuItem> expected = {
      {32803, u"", MF_GRAYED | MF_BITMAP},
      SEPARATOR,
      {32803, u"Windows电脑登录", 0},
      SEPARATOR,
      {32799, u"查看社团", 0},
      {32776, u"查看棋谱", 0},
      {32779, u"复制昵称", 0},
      {32819, u"取消对 [ 阿甘 ] 说", 0},
      SEPARATOR,
      {32828, u"用户ID: 1", 0},
      SEPARATOR,
      {32780, u"查看我的位置", 0},
      {32803, u"正在 [ 5 ] 号棋室对弈", 0},
      {32803, u"正在旁观棋室： 3 8 ", 0},
  };
  EXPECT_EQ(UserMenu(), expected);
  DeleteObject(card);
}

// A rating other than zero removes the information item, and hNameCard is not set here, so nothing
// stands in its place and the menu begins with the separator.
TEST_F(UserMenuTest, ARatedUserWithoutANameCardGetsNeitherCardNorInformationItem) {
  userFacts.rating = 1500;
  const std::vector<MenuItem> items = UserMenu();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], SEPARATOR);
  EXPECT_EQ(items[1].text, u"Windows电脑登录");
  EXPECT_EQ(FlagsOf(IDM_USER_INFO), -1);
}

TEST_F(UserMenuTest, TheRemarkKeptForAUserEndsHisMenuOutsideAutoPairRooms) {
  CUserInformation& store = CUserInformation::GetInstance();
  EXPECT_EQ(std::u16string(user.GetUserNoteInfo()), u"");
  store.SetUserNote(userFacts.id, u"周末常来，爱下连珠");
  std::vector<MenuItem> items = UserMenu();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[items.size() - 2], SEPARATOR);
  EXPECT_EQ(items.back(), (MenuItem{IDM_USER_INFORMATION, u"备注信息：周末常来，爱下连珠", 0}));
  // Another user's menu has none.
  const DWORD noted = userFacts.id;
  // The remark is looked up by user id, so the same facts under id 9 must not show it.
  userFacts.id = 9;
  EXPECT_NE(UserMenu().back().text, u"备注信息：周末常来，爱下连珠");
  userFacts.id = noted;
  room.bAutoPairRoom = true;
  for (const MenuItem& item : UserMenu()) EXPECT_NE(item.text, u"备注信息：周末常来，爱下连珠");
  // An empty remark removes it.
  room.bAutoPairRoom = false;
  // The store is a singleton and id 2 is the default user, so this removal also keeps the remark
  // out of the tests that run later.
  store.SetUserNote(userFacts.id, u"");
  EXPECT_EQ(std::u16string(user.GetUserNoteInfo()), u"");
  items = UserMenu();
  EXPECT_NE(items.back().text.substr(0, 5), u"备注信息：");
}

// Platform 9 has no text of its own and gets the same one as 0. Position 2 is the login line
// because the information item and a separator come before it.
TEST_F(UserMenuTest, PlatformTextsFollowTheLoginPlatform) {
  const std::pair<BYTE, std::u16string> cases[] = {
      {1, u"苹果手机登录"}, {2, u"安卓手机登录"},         {8, u"苹果电脑登录"},
      {13, u"Windows Phone 登录"}, {0, u"Windows电脑登录"}, {9, u"Windows电脑登录"},
  };
  for (const auto& [platform, text] : cases) {
    userFacts.platform = platform;
    const std::vector<MenuItem> items = UserMenu();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[2], (MenuItem{IDM_USER_INFORMATION, text, 0})) << int(platform);
  }
}

// Both items need a valid table. Looking on then needs a user who is playing or offline, and
// sitting needs one who is seated or ready, so the two are not enabled together in these cases.
TEST_F(UserMenuTest, LookOnAndSitItemsFollowTheUsersSeatAndStatus) {
  struct Case {
    WORD table;
    BYTE status;
    int lookon;
    int sit;
  };
  const Case cases[] = {
      {INVALID_TABLE, US_PLAYING, MF_GRAYED, MF_GRAYED}, {2, US_PLAYING, 0, MF_GRAYED}, {2, US_OFFLINE, 0, MF_GRAYED},
      {2, US_SIT, MF_GRAYED, 0},                         {2, US_READY, MF_GRAYED, 0},   {INVALID_TABLE, US_SIT, MF_GRAYED, MF_GRAYED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << "/" << int(c.status));
    userFacts.table = c.table;
    userFacts.chair = 0;
    userFacts.status = c.status;
    EXPECT_EQ(FlagsOf(IDM_LOOKON_USER), c.lookon);
    EXPECT_EQ(FlagsOf(IDM_SIT_BY_USER), c.sit);
  }
  // While I play there is no sitting and no invitation, only looking on.
  myFacts.status = US_PLAYING;
  EXPECT_EQ(FlagsOf(IDM_SIT_BY_USER), -1);
  EXPECT_EQ(FlagsOf(IDM_INVITE_GAME), -1);
  EXPECT_EQ(FlagsOf(IDM_INVITE_TEACHING), -1);
  EXPECT_NE(FlagsOf(IDM_LOOKON_USER), -1);
}

TEST_F(UserMenuTest, InvitationsNeedMyTableAFreeUserWhoAcceptsThem) {
  EXPECT_EQ(FlagsOf(IDM_INVITE_GAME), 0);
  EXPECT_EQ(FlagsOf(IDM_INVITE_TEACHING), 0);
  // Applies a single change to the working baseline, checks both invitations and restores the
  // facts. Each condition is thereby shown to be enough by itself.
  const auto greyedWhen = [&](auto change) {
    UserFacts savedMe = myFacts, savedUser = userFacts;
    change();
    EXPECT_EQ(FlagsOf(IDM_INVITE_GAME), int(MF_GRAYED));
    EXPECT_EQ(FlagsOf(IDM_INVITE_TEACHING), int(MF_GRAYED));
    myFacts = savedMe;
    userFacts = savedUser;
  };
  greyedWhen([&] { myFacts.table = INVALID_TABLE; });
  greyedWhen([&] { userFacts.status = US_PLAYING; userFacts.table = 1; });
  greyedWhen([&] { userFacts.status = US_OFFLINE; userFacts.table = 1; });
  greyedWhen([&] { userFacts.flags = USER_FLAG_NO_INVITE; });
}

// The whisper item is left out, not greyed, and no other item takes over its role as the default.
TEST_F(UserMenuTest, AUserWhoRefusesWhispersHasNoWhisperAndNoDefaultItem) {
  userFacts.flags = USER_FLAG_NO_WHISPER;
  for (const MenuItem& item : UserMenu()) {
    EXPECT_NE(item.id, IDM_WHISPER);
    EXPECT_EQ(item.flags & MF_DEFAULT, 0u) << item;
  }
}

TEST_F(UserMenuTest, CompanionItemsAreTickedByTheMark) {
  userFacts.companion = COMPANION_FRIEND;
  EXPECT_EQ(FlagsOf(IDM_SET_FRIEND), int(MF_CHECKED));
  EXPECT_EQ(FlagsOf(IDM_SET_DETEST), 0);
  userFacts.companion = COMPANION_DETEST;
  EXPECT_EQ(FlagsOf(IDM_SET_FRIEND), 0);
  EXPECT_EQ(FlagsOf(IDM_SET_DETEST), int(MF_CHECKED));
}

// The invitation shows when my role and my member order are both nonzero, the user has no society
// and his experience is at least 100. The cases below take away one condition at a time; 99 is
// just under the limit.
TEST_F(UserMenuTest, SocietyInvitationNeedsMyRoleAndMembershipAndAUserWithoutSociety) {
  myFacts.societyRole = 1;
  myFacts.memberOrder = 1;
  myFacts.society = 9;
  userFacts.experience = 100;
  const std::vector<MenuItem> items = UserMenu();
  // After the platform's separator and one of its own.
  ASSERT_GE(items.size(), 7u);
  // Positions 3 and 4 are both separators: one closes the platform line, the other opens the
  // society group.
  EXPECT_EQ(items[4], SEPARATOR);
  EXPECT_EQ(items[5], (MenuItem{IDM_SOCIETY_INVITE, u"邀请加入社团", 0}));
  EXPECT_EQ(items[6].id, IDM_USER_MANUALS);
  const auto absentWhen = [&](auto change) {
    UserFacts savedMe = myFacts, savedUser = userFacts;
    change();
    EXPECT_EQ(FlagsOf(IDM_SOCIETY_INVITE), -1);
    myFacts = savedMe;
    userFacts = savedUser;
  };
  absentWhen([&] { myFacts.societyRole = 0; });
  absentWhen([&] { myFacts.memberOrder = 0; });
  absentWhen([&] { userFacts.society = 3; });
  absentWhen([&] { userFacts.experience = 99; });
  absentWhen([&] { userFacts = myFacts; });
}

TEST_F(UserMenuTest, AdministratorItemsFollowMasterOrderAndRights) {
  myFacts.masterOrder = 3;
  const std::vector<MenuItem> items = UserMenu();
  // The user id, then kicking, then the ten forbid and allow items.
  std::size_t at = 0;
  while (at < items.size() && items[at].id != IDM_SHOW_USER_ID) ++at;
  // Guards the indexing below: the id item, a separator, kicking, a separator and ten forbid and
  // allow items fill at to at + 13, and a closing separator stands at at + 14.
  ASSERT_LT(at + 14, items.size());
  EXPECT_EQ(items[at], (MenuItem{IDM_SHOW_USER_ID, u"用户ID: 2", 0}));
  EXPECT_EQ(items[at + 1], SEPARATOR);
  EXPECT_EQ(items[at + 2], (MenuItem{IDM_KICK_USER, u"踢用户下线...", MF_GRAYED}));
  EXPECT_EQ(items[at + 3], SEPARATOR);
  const std::vector<std::pair<UINT, std::u16string>> forbid = {
      {32892, u"禁止该用户大厅聊天"}, {32894, u"允许该用户大厅聊天"}, {32896, u"禁止该用户游戏聊天"},
      {32902, u"允许该用户游戏聊天"}, {32899, u"禁止该用户私聊"},     {32901, u"允许该用户私聊"},
      {32903, u"禁止该用户游戏"},     {32904, u"允许该用户游戏"},     {32905, u"禁止该用户旁观"},
      {32906, u"允许该用户旁观"},
  };
  for (std::size_t i = 0; i < forbid.size(); ++i)
    EXPECT_EQ(items[at + 4 + i], (MenuItem{forbid[i].first, forbid[i].second, MF_GRAYED}));
  EXPECT_EQ(items[at + 14], SEPARATOR);

  // Without right bit 8 only a playing user may be kicked.
  userFacts.status = US_PLAYING;
  userFacts.table = 0;
  EXPECT_EQ(FlagsOf(IDM_KICK_USER), 0);
  userFacts.status = US_FREE;
  userFacts.table = INVALID_TABLE;
  // The two rights are independent. Kicking alone leaves the forbid items greyed, and the forbid
  // right alone greys kicking again for a user who is not playing.
  room.dwMasterRight = MASTER_RIGHT_KICK;
  EXPECT_EQ(FlagsOf(IDM_KICK_USER), 0);
  EXPECT_EQ(FlagsOf(IDM_FORBID_WHISPER), int(MF_GRAYED));
  room.dwMasterRight = MASTER_RIGHT_FORBID_USER;
  EXPECT_EQ(FlagsOf(IDM_KICK_USER), int(MF_GRAYED));
  EXPECT_EQ(FlagsOf(IDM_FORBID_WHISPER), 0);
  EXPECT_EQ(FlagsOf(IDM_ALLOW_LOOKON), 0);
  // Another administrator is never kicked or forbidden; order 2 sees none of it.
  userFacts.masterOrder = 1;
  EXPECT_EQ(FlagsOf(IDM_KICK_USER), -1);
  EXPECT_EQ(FlagsOf(IDM_FORBID_HALL_CHAT), -1);
  EXPECT_EQ(FlagsOf(IDM_SHOW_USER_ID), 0);
  userFacts.masterOrder = 0;
  myFacts.masterOrder = 2;
  EXPECT_EQ(FlagsOf(IDM_SHOW_USER_ID), -1);
  EXPECT_EQ(FlagsOf(IDM_KICK_USER), -1);
}

// The user has a table, a chair and a watched table, so the seat and position items would have
// something to show in an ordinary room. Only the room kind can hide them.
TEST_F(UserMenuTest, AutoPairRoomsOfferNoPublicChatSeatsOrPositions) {
  CClientUserItem target;
  UserFacts targetFacts;
  targetFacts.id = 9;
  Fill(target, targetFacts);
  room.pChatTarget = &target;
  room.bAutoPairRoom = true;
  userFacts.table = 2;
  userFacts.chair = 1;
  userFacts.watched = {4};
  for (UINT id : {IDM_CHAT_TO_USER, IDM_CANCEL_CHAT_TARGET, IDM_LOOKON_USER, IDM_SIT_BY_USER, IDM_INVITE_GAME,
                  IDM_INVITE_TEACHING, IDM_SHOW_POSITION})
    EXPECT_EQ(FlagsOf(id), -1) << id;
  std::vector<MenuItem> items = UserMenu();
  EXPECT_EQ(items.back(), (MenuItem{IDM_SET_DETEST, u"设置为厌恶", 0}));
  // Counter-check on the same facts: with the flag off both chat items return. They can appear
  // together because the target is another user.
  room.bAutoPairRoom = false;
  EXPECT_EQ(FlagsOf(IDM_CHAT_TO_USER), 0);
  EXPECT_EQ(FlagsOf(IDM_CANCEL_CHAT_TARGET), 0);
}

TEST_F(UserMenuTest, TheChatTargetIsNotOfferedAsANewTarget) {
  // The item is filled before the room points at it. UserMenu fills the same object again, so the
  // pointer and the id stay valid.
  Fill(user, userFacts);
  room.pChatTarget = &user;
  EXPECT_EQ(FlagsOf(IDM_CHAT_TO_USER), -1);
  EXPECT_EQ(FlagsOf(IDM_CANCEL_CHAT_TARGET), 0);
}

// BuildGroupMenu accepts a null target and then leaves out the cancel item. The rest of the menu
// is the same in both runs, and the message item is greyed although it is the default.
TEST(GroupMenuTest, GroupMenuItemsWithAndWithoutAChatTarget) {
  CClientUserItem target;
  Fill(target, UserFacts{});
  for (bool withTarget : {false, true}) {
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CRoomUserMenu::BuildGroupMenu(menu, withTarget ? &target : nullptr);
    std::vector<MenuItem> expected = {{32781, u"发送群聊消息 ...", MF_GRAYED | MF_DEFAULT}};
    if (withTarget) expected.push_back({32819, u"取消与 [ 阿甘 ] 交谈", 0});
    const std::vector<MenuItem> rest = {SEPARATOR, {32801, u"设置为好友", 0}, {32802, u"设置为厌恶", 0},
                                        SEPARATOR, {32830, u"用户信息管理 ...", 0},
                                        {32821, u"查找在线用户 ...", 0}};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(ItemsOf(menu), expected) << withTarget;
  }
}

}  // namespace
