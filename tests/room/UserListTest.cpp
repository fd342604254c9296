// The room's user list: rows from user items, their texts, sorting by
// column, colours by who the user is, updates and removal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomTableFixture.h"
#include "lobby/room/CUserListControl.h"
#include "platform/win32/MessageLoop.h"

namespace {

// The colours the room hands the list.
constexpr tagColorUserList kRoomColors = {{0x273C50, 0xB1E1F6, 0, 0xCBDEDF, 0xD6, 0xCBDEDF, 0xD6, 0xCBDEDF, 0x75ED5,
                                           0xCBDEDF, 0, 0, 0xD6, 0xCBDEDF, 0x75ED5, 0xCBDEDF, 0xC51D90, 0xCBDEDF,
                                           0xAF7D06, 0xCBDEDF, 0xA704, 0xCBDEDF, 0x666666, 0xCBDEDF}};

// Holds the parent window, the list and five users as members. The list rows refer to the users by
// address, so the users must outlive the windows, which TearDown destroys before the members go.
// The five differ in table, status and order fields, so that sorts and colours can tell them
// apart.
class UserListTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent, 1280));
    list.SetColorUserList(kRoomColors);
    // Set before any row goes in. The list learns here that alice is the local user, whom the
    // colour test expects in the own-user colours.
    list.SetMySelfUserID(me.userID);
    guest.memberOrder = 1;
    vip.memberOrder = 3;
    vip.groupName = u"棋社";
    admin.masterOrder = 1;
    admin.memberOrder = 2;
    for (CFakeUser* user : {&guest, &me, &vip, &admin, &player})
      list.InsertUserItem(user);
  }
  // The child list goes before its parent, and the queue is pumped last so that messages left by
  // the destruction do not run into the next test.
  void TearDown() override {
    list.DestroyWindow();
    parent.DestroyWindow();
    PumpPendingMessages();
  }
  // Reads one column from top to bottom, so the result also shows the current row order.
  std::vector<std::u16string> Column(int column) const {
    std::vector<std::u16string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
      texts.push_back(list.GetItemText(row, column).GetString());
    return texts;
  }

  CWnd parent;
  CUserListControl list;
  CFakeUser guest{5, u"bob", 9, 1, US_SIT};
  CFakeUser me{1, u"alice"};
  CFakeUser vip{7, u"carol", 1, 0, US_READY};
  CFakeUser admin{9, u"dave", 4, 1, US_SIT};
  CFakeUser player{3, u"erin", 0, 0, US_PLAYING};
};

TEST_F(UserListTest, RowsShowTheUsersFields) {
  ASSERT_EQ(list.GetItemCount(), 5);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    // The downcast holds because the fixture inserts nothing but CFakeUser objects. A null row
    // stays null through it and is caught by the assertion below.
    auto* user = static_cast<CFakeUser*>(list.GetUserItem(row));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(std::u16string(list.GetItemText(row, UserColumnNickName).GetString()), user->nickName);
    CString table;
    // Table numbers are stored from 0 and shown from 1, so bob's 9 reads "10". A user at no table
    // gets an empty text.
    if (user->tableID != INVALID_TABLE)
      table.Format(u"%d", user->tableID + 1);
    EXPECT_EQ(list.GetItemText(row, UserColumnTable), table) << row;
    EXPECT_EQ(std::u16string(list.GetItemText(row, UserColumnSociety).GetString()), user->groupName);
    // Order 0 has no text, 1 has its own, and both 2 (dave) and 3 (carol) share the last one.
    const char16_t* member = user->memberOrder == 0 ? u"" : (user->memberOrder == 1 ? u"白银" : u"黄金");
    EXPECT_EQ(std::u16string(list.GetItemText(row, UserColumnMember).GetString()), member) << row;
  }
  // With five rows the valid ones are 0 to 4; a row just outside either end gives null.
  EXPECT_EQ(list.GetUserItem(5), nullptr);
  EXPECT_EQ(list.GetUserItem(-1), nullptr);
}

// The cases run on one list, so each sort starts from the order the previous one left. Table 10 is
// the telling value: compared as text, bob would come before carol at table 2.
TEST_F(UserListTest, SortingByColumn) {
  struct Case {
    WORD column;
    bool ascending;
    std::vector<std::u16string> nicknames;
  } cases[] = {
      {UserColumnNickName, true, {u"alice", u"bob", u"carol", u"dave", u"erin"}},
      {UserColumnNickName, false, {u"erin", u"dave", u"carol", u"bob", u"alice"}},
      // Tables by number (1, 2, 5, 10), users at no table last.
      {UserColumnTable, true, {u"erin", u"carol", u"dave", u"bob", u"alice"}},
      {UserColumnTable, false, {u"alice", u"bob", u"dave", u"carol", u"erin"}},
      {UserColumnMember, false, {u"carol", u"dave", u"bob"}},
  };
  for (Case& c : cases) {
    list.SortListItems(c.column, c.ascending);
    std::vector<std::u16string> names = Column(UserColumnNickName);
    // Users of equal member order (alice and erin) keep no order among themselves.
    if (c.column == UserColumnMember)
      names.resize(3);
    EXPECT_EQ(names, c.nicknames) << c.column << c.ascending;
  }
}

TEST_F(UserListTest, ColoursByWhoTheUserIs) {
  struct Case {
    IClientUserItem* user;
    bool selected;
    COLORREF text, back;
  } cases[] = {
      {&me, false, 0xD6, 0xCBDEDF},     {&guest, false, 0xD6, 0xCBDEDF},  {&vip, false, 0x75ED5, 0xCBDEDF},
      {&admin, false, 0xC51D90, 0xCBDEDF}, {&player, false, 0xA704, 0xCBDEDF}, {&me, true, 0x273C50, 0xB1E1F6},
  };
  CFakeUser plain{11, u"frank"};
  for (const Case& c : cases) {
    // A hand-filled draw structure stands in for a paint request, so the colours are checked with
    // no drawing. The user travels in itemData as a pointer.
    DRAWITEMSTRUCT draw{};
    draw.itemData = reinterpret_cast<ULONG_PTR>(c.user);
    draw.itemState = c.selected ? ODS_SELECTED : 0;
    // No case expects the value 1, so an output that was never written fails the comparison.
    COLORREF text = 1, back = 1;
    list.GetItemColor(&draw, text, back);
    EXPECT_EQ(text, c.text) << c.user->GetUserID() << c.selected;
    EXPECT_EQ(back, c.back) << c.user->GetUserID() << c.selected;
  }
  // This user was never inserted; the index is worked out from the user passed in, not from a row.
  EXPECT_EQ(list.GetColorIndex(&plain, false), 1);
  // Alice and bob expect the same colour pair, which the table above cannot tell apart, so bob's
  // index is checked directly.
  EXPECT_EQ(list.GetColorIndex(&guest, false), 3);
}

TEST_F(UserListTest, UpdatesAndRemoval) {
  guest.tableID = 3;
  guest.nickName = u"bobby";
  // The user object is changed first; the list picks up the new name and table only through this
  // call.
  list.UpdateUserItem(&guest);
  int row = -1;
  // The row is looked up by pointer, since an update may leave the user at another position.
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetUserItem(i) == &guest)
      row = i;
  ASSERT_GE(row, 0);
  EXPECT_EQ(std::u16string(list.GetItemText(row, UserColumnNickName).GetString()), u"bobby");
  EXPECT_EQ(std::u16string(list.GetItemText(row, UserColumnTable).GetString()), u"4");
  list.DeleteUserItem(&guest);
  EXPECT_EQ(list.GetItemCount(), 4);
  for (int i = 0; i < list.GetItemCount(); ++i)
    EXPECT_NE(list.GetUserItem(i), &guest);
  // Deleting a user who is no longer listed changes nothing.
  list.DeleteUserItem(&guest);
  EXPECT_EQ(list.GetItemCount(), 4);
}

} // namespace
