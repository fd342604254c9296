// The room's user manager and its items, reached only through
// IPlazaRosterly and IClientUserItem.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "lobby/room/CPlazaRosterlyHelper.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"

namespace {

// Writes through a byte offset, so no reference to a field of the record is formed. T is deduced
// as the whole array for a string literal, so sizeof covers the terminator too. The value must fit
// the field, since nothing here checks its length.
template <class T>
void PutAt(tagUserInfo& info, std::size_t offset, const T& value) {
  std::memcpy(reinterpret_cast<BYTE*>(&info) + offset, &value, sizeof value);
}

// The items read these values back through their getters. Of cbOrders, index 2 is the master order
// and index 4 the member order. The values differ from one another where a mix-up would otherwise
// go unseen.
tagUserInfo PlayerRecord() {
  tagUserInfo info{};
  info.dwUserID = 42;
  PutAt(info, offsetof(tagUserInfo, szNickName), u"棋手");
  PutAt(info, offsetof(tagUserInfo, szSocietyName), u"黑白社");
  info.dwSocietyID = 77;
  info.cbSocietyRole = 2;
  info.wFaceID = 3;
  info.cbOrders[2] = 1;
  info.cbOrders[4] = 2;
  info.Score.lRatingScore = 1600;
  info.Score.cbScoreByte = 4;
  info.Score.dwExperience = 350;
  info.Score.dwWinCount = 3;
  info.Score.dwLostCount = 1;
  info.Score.lSilver = 5000;
  info.wTableID = 4;
  info.wChairID = 1;
  info.cbUserStatus = US_SIT;
  // The unused places must be filled with INVALID_TABLE. Left at zero they would say that the user
  // watches table 0.
  const WORD watched[MAX_LOOKON_TABLE] = {7, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE};
  PutAt(info, offsetof(tagUserInfo, wLookonTable), watched);
  return info;
}

// The user manager tells its sink of each change with the user item itself.
class RecordingRosterlySink : public IRosterlySink {
public:
  // The sink is a member of the fixture, so a release must not delete it.
  void Release() override {}
  // The version is ignored and only the interface id decides. The cast matters because the caller
  // gets a void pointer and will take it for an IRosterlySink.
  void* QueryInterface(REFGUID guid, DWORD) override {
    return guid == IID_IRosterlySink ? static_cast<IRosterlySink*>(this) : nullptr;
  }
  void OnUserEnter(IClientUserItem* user) override { Note("enter", user); }
  void OnUserLeave(IClientUserItem* user) override { Note("leave", user); }
  void OnUserFaceChanged(IClientUserItem* user) override { Note("face", user); }
  void OnUserAttribChanged(IClientUserItem* user) override { Note("attrib", user); }
  void OnUserStatusChanged(IClientUserItem* user, const tagUserStatus&) override { Note("status", user); }
  void OnUserScoreChanged(IClientUserItem* user, const tagUserScore&) override { Note("score", user); }

  struct Event {
    std::string what;
    IClientUserItem* user;
    DWORD userID;  // read during the call
  };
  std::vector<Event> events;

private:
  // The id is read while the manager is still inside the call. This requires the item to be
  // readable even during the leave event, after which its pointer may serve for comparison only.
  void Note(const char* what, IClientUserItem* user) { events.push_back({what, user, user->GetUserID()}); }
};

// A user manager from the module, with a recording sink.
class UserManager : public ::testing::Test {
protected:
  // The component must exist before its interface can be fetched, and the sink must be set before
  // the first user is activated, or that enter event would be missed. A failed assertion here
  // makes the framework skip the test body.
  void SetUp() override {
    ASSERT_TRUE(helper.CreateComponent());
    manager = helper.GetInterface();
    ASSERT_TRUE(manager->SetRosterlySink(&sink));
  }
  IClientUserItem* Activate(const tagUserInfo& info) { return manager->ActiveUserItem(info, nullptr); }

  CPlazaRosterlyHelper helper;
  IPlazaRosterly* manager = nullptr;
  RecordingRosterlySink sink;
};

} // namespace

TEST_F(UserManager, AnItemGivesTheRecordTheSeatTheWatchedTablesAndTheScores) {
  IClientUserItem* item = Activate(PlayerRecord());
  ASSERT_NE(item, nullptr);
  const IClientUserItem& user = *item;

  EXPECT_EQ(user.GetUserID(), 42u);
  EXPECT_EQ(std::u16string(user.GetNickName()), u"棋手");
  EXPECT_EQ(std::u16string(user.GetGroupName()), u"黑白社");
  EXPECT_EQ(user.GetGroupID(), 77u);
  EXPECT_EQ(user.GetGroupRole(), 2);
  EXPECT_EQ(user.GetFaceID(), 3);
  EXPECT_EQ(user.GetMasterOrder(), 1);
  EXPECT_EQ(user.GetMemberOrder(), 2);
  // The unary plus passes a copy of the value, because EXPECT_EQ takes its arguments by reference
  // and would otherwise bind to a field inside the record.
  EXPECT_EQ(+user.GetUserInfo().dwUserID, 42u);
  EXPECT_EQ(user.GetCustomFaceID(), 0u);
  // Starts at 1 so that the zero below must come from the item. The item was activated with a null
  // face and still gives a buffer that can be read.
  DWORD faceHead = 1;
  std::memcpy(&faceHead, user.GetCustomFace(), sizeof faceHead);
  EXPECT_EQ(faceHead, 0u);

  EXPECT_EQ(user.GetTableID(), 4);
  EXPECT_EQ(user.GetChairID(), 1);
  EXPECT_EQ(user.GetUserStatus(), US_SIT);
  EXPECT_EQ(+user.GetUserStatusBlock().wTableID, 4);
  EXPECT_TRUE(user.IsSitAtTable(4));
  EXPECT_FALSE(user.IsSitAtTable(5));
  // INVALID_TABLE matches nothing, even though four of the watched places hold exactly that value.
  // Without this rule, everyone not watching four more tables would seem to be together at one.
  EXPECT_FALSE(user.IsSitAtTable(INVALID_TABLE));
  EXPECT_TRUE(user.IsLookonTable(7));
  EXPECT_FALSE(user.IsLookonTable(INVALID_TABLE));
  EXPECT_EQ(user.GetLookonTable(0), 7);
  EXPECT_EQ(user.GetLookonTable(1), INVALID_TABLE);
  // MAX_LOOKON_TABLE is the first index past the last place. It gets the invalid value, with no
  // read beyond the array.
  EXPECT_EQ(user.GetLookonTable(MAX_LOOKON_TABLE), INVALID_TABLE);
  EXPECT_EQ(user.GetLookonChair(MAX_LOOKON_TABLE), INVALID_CHAIR);

  EXPECT_EQ(+user.GetUserScoreBlock().lRatingScore, 1600);
  EXPECT_EQ(user.GetRatingScore(), 1600);
  EXPECT_EQ(user.GetScoreByte(), 4);
  EXPECT_EQ(user.GetExperience(), 350u);
  EXPECT_EQ(user.GetUserSilver(), 5000);
  EXPECT_EQ(user.GetGameLevel(), 3);
  // Three wins and one loss: 3 / 4 = 0.75.
  EXPECT_DOUBLE_EQ(user.GetUserWinRate(), 0.75);
}

// With no games played the rate would divide by zero, so 0.0 has to be answered instead.
TEST_F(UserManager, ANewUserHasNoWinRate) {
  tagUserInfo info{};
  info.dwUserID = 7;
  IClientUserItem* user = Activate(info);
  ASSERT_NE(user, nullptr);
  EXPECT_DOUBLE_EQ(user->GetUserWinRate(), 0.0);
  EXPECT_EQ(user->GetGameLevel(), 0);
}

TEST_F(UserManager, AnItemsFlagsTitlesAndCompanionAreSetThroughIt) {
  IClientUserItem* item = Activate(PlayerRecord());
  ASSERT_NE(item, nullptr);
  IClientUserItem& user = *item;

  user.SetUserFlags(0x02);
  EXPECT_EQ(user.GetUserFlags(), 0x02u);
  // The flags are part of the user's record, so setting them has to show in the record as well as
  // through the getter.
  EXPECT_EQ(+user.GetUserInfo().dwUserFlags, 0x02u);

  user.SetTitleMask(0x6);
  user.SetWornTitle(2);
  EXPECT_EQ(user.GetTitleMask(), 0x6u);
  EXPECT_EQ(user.GetWornTitle(), 2);
  tagTitleListItem title{};
  EXPECT_TRUE(user.GetTitleDescribe(2, title));
  EXPECT_NE(title.szTitleName[0], 0);
  // The titles run from 0 to USER_TITLE_COUNT - 1, so the count itself is the first index to be
  // refused.
  EXPECT_FALSE(user.GetTitleDescribe(USER_TITLE_COUNT, title));

  user.SetCompanion(COMPANION_FRIEND);
  EXPECT_EQ(user.GetCompanion(), COMPANION_FRIEND);
}

TEST_F(UserManager, AnItemAnswersOnlyItsBaseInterfaceAndThatIsTheItemItself) {
  IClientUserItem* item = Activate(PlayerRecord());
  ASSERT_NE(item, nullptr);
  IClientUserItem& user = *item;
  // The result is a void pointer to the IUnknownEx part, so it must be cast to that type first.
  // Both the id and the version count: the right id with 0x02010100 is refused, and so is another
  // interface's id.
  auto* base = static_cast<IUnknownEx*>(user.QueryInterface(IID_IUnknownEx, VER_IUnknownEx));
  ASSERT_EQ(base, static_cast<IUnknownEx*>(&user));
  EXPECT_EQ(base->QueryInterface(IID_IUnknownEx, VER_IUnknownEx), base);
  EXPECT_EQ(user.QueryInterface(IID_IUnknownEx, 0x02010100), nullptr);
  EXPECT_EQ(user.QueryInterface(IID_IPlazaRosterly, VER_IUnknownEx), nullptr);
}

// Each accepted change must cause one event, in the order of the calls. The empty status and score
// overwrite what the item had, yet the id stays 42 in the later events, because it belongs to the
// record and is not touched by these updates.
TEST_F(UserManager, TheSinkGetsTheUserItems) {
  IClientUserItem* user = Activate(PlayerRecord());
  ASSERT_NE(user, nullptr);
  const BYTE companion = COMPANION_FRIEND;
  EXPECT_TRUE(manager->UpdateUserItemStatus(user, tagUserStatus{}));
  EXPECT_TRUE(manager->UpdateUserItemScore(user, tagUserScore{}));
  EXPECT_TRUE(manager->UpdateUserItemAttrib(user, &companion));
  EXPECT_TRUE(manager->UpdateUserCustomFace(user, 0, nullptr));
  EXPECT_TRUE(manager->DeleteUserItem(user));
  const std::vector<std::string> order{"enter", "status", "score", "attrib", "face", "leave"};
  ASSERT_EQ(sink.events.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(sink.events[i].what, order[i]);
    // The item has been deleted by now, so only the pointer's value is compared and the item is
    // not read through it.
    EXPECT_EQ(sink.events[i].user, user);
    EXPECT_EQ(sink.events[i].userID, 42u);
  }
  EXPECT_EQ(manager->SearchUserByUserID(42), nullptr);
}

// The two records differ only in id and nickname, so a lookup that compared another field would
// find the wrong one. Enumeration follows the order of activation.
TEST_F(UserManager, EveryLookupGivesTheItemTheSinkWasGiven) {
  tagUserInfo second = PlayerRecord();
  second.dwUserID = 43;
  PutAt(second, offsetof(tagUserInfo, szNickName), u"对手");
  ASSERT_NE(Activate(PlayerRecord()), nullptr);
  ASSERT_NE(Activate(second), nullptr);
  ASSERT_EQ(sink.events.size(), 2u);
  IClientUserItem* first = sink.events[0].user;
  IClientUserItem* other = sink.events[1].user;
  ASSERT_NE(first, other);

  EXPECT_EQ(manager->SearchUserByUserID(42), first);
  EXPECT_EQ(manager->SearchUserByUserID(43), other);
  EXPECT_EQ(manager->SearchUserByNickName(u"棋手"), first);
  EXPECT_EQ(manager->SearchUserByNickName(u"对手"), other);
  EXPECT_EQ(manager->EnumUserItem(0), first);
  EXPECT_EQ(manager->EnumUserItem(1), other);
  EXPECT_EQ(manager->EnumUserItem(2), nullptr);
  // A known user's record again refreshes the same item without an event.
  EXPECT_EQ(Activate(second), other);
  EXPECT_EQ(sink.events.size(), 2u);

  // After a departure the lookups still give the remaining item.
  ASSERT_TRUE(manager->DeleteUserItem(first));
  EXPECT_EQ(manager->EnumUserItem(0), other);
  EXPECT_EQ(manager->SearchUserByNickName(u"对手"), other);
  EXPECT_EQ(manager->SearchUserByNickName(u"棋手"), nullptr);
}

// An item of the same kind, with the same user id, that the manager did not make.
TEST_F(UserManager, RefusesAnItemItDidNotMake) {
  // Both managers are given the same record, so the two items agree in id and content. Only a
  // check of the pointer itself can tell them apart; a search by id would let the foreign one
  // through.
  IClientUserItem* held = Activate(PlayerRecord());
  ASSERT_NE(held, nullptr);
  CPlazaRosterlyHelper otherHelper;
  ASSERT_TRUE(otherHelper.CreateComponent());
  IClientUserItem* foreign = otherHelper.GetInterface()->ActiveUserItem(PlayerRecord(), nullptr);
  ASSERT_NE(foreign, nullptr);
  // Activating the held item has sent an enter event, which must go so that the list can be
  // expected empty below.
  sink.events.clear();

  // The new values differ from what the record holds, so a write to either item would show in the
  // checks at the end.
  tagUserStatus status{};
  status.wTableID = 9;
  status.cbUserStatus = US_PLAYING;
  tagUserScore score{};
  score.lRatingScore = 1;
  const BYTE companion = COMPANION_DETEST;
  BYTE face[CUSTOM_FACE_SIZE] = {1};
  EXPECT_FALSE(manager->UpdateUserItemStatus(foreign, status));
  EXPECT_FALSE(manager->UpdateUserItemScore(foreign, score));
  EXPECT_FALSE(manager->UpdateUserItemAttrib(foreign, &companion));
  EXPECT_FALSE(manager->UpdateUserCustomFace(foreign, 5, face));
  EXPECT_FALSE(manager->DeleteUserItem(foreign));
  EXPECT_FALSE(manager->DeleteUserItem(nullptr));
  EXPECT_FALSE(manager->UpdateUserItemStatus(nullptr, status));

  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(manager->GetActiveUserCount(), 1u);
  EXPECT_EQ(manager->SearchUserByUserID(42), held);
  // Both items are checked, since a refused call might have changed the foreign item it was given
  // or the held one with the same id.
  for (const IClientUserItem* user : {held, foreign}) {
    EXPECT_EQ(user->GetTableID(), 4);
    EXPECT_EQ(user->GetUserStatus(), US_SIT);
    EXPECT_EQ(+user->GetUserScoreBlock().lRatingScore, 1600);
    EXPECT_EQ(user->GetCompanion(), COMPANION_NONE);
    EXPECT_EQ(user->GetCustomFaceID(), 0u);
  }
  // The refused deletion must not have taken the item from the manager that made it.
  EXPECT_EQ(otherHelper.GetInterface()->SearchUserByUserID(42), foreign);
}
