// A room's user item read and changed only through IClientUserItem.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/rosterly/CClientUserItem.h"

namespace {

template <class T>
void PutAt(tagUserInfo& info, std::size_t offset, const T& value) {
  std::memcpy(reinterpret_cast<BYTE*>(&info) + offset, &value, sizeof value);
}

tagUserInfo PlayerRecord() {
  tagUserInfo info{};
  info.dwUserID = 42;
  PutAt(info, offsetof(tagUserInfo, szNickName), u"棋手");
  PutAt(info, offsetof(tagUserInfo, szSocietyName), u"黑白社");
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
  const WORD watched[MAX_LOOKON_TABLE] = {7, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE};
  PutAt(info, offsetof(tagUserInfo, wLookonTable), watched);
  return info;
}

} // namespace

TEST(UserItemInterface, GivesTheRecordTheSeatTheWatchedTablesAndTheScores) {
  CClientUserItem item;
  item.SetUserInfo(PlayerRecord(), nullptr);
  const IClientUserItem& user = item;

  EXPECT_EQ(user.GetUserID(), 42u);
  EXPECT_EQ(std::u16string(user.GetNickName()), u"棋手");
  EXPECT_EQ(std::u16string(user.GetGroupName()), u"黑白社");
  EXPECT_EQ(user.GetFaceID(), 3);
  EXPECT_EQ(user.GetMasterOrder(), 1);
  EXPECT_EQ(user.GetMemberOrder(), 2);
  EXPECT_EQ(+user.GetUserInfo().dwUserID, 42u);
  EXPECT_EQ(user.GetCustomFaceID(), 0u);
  DWORD faceHead = 1;
  std::memcpy(&faceHead, user.GetCustomFace(), sizeof faceHead);
  EXPECT_EQ(faceHead, 0u);

  EXPECT_EQ(user.GetTableID(), 4);
  EXPECT_EQ(user.GetChairID(), 1);
  EXPECT_EQ(user.GetUserStatus(), US_SIT);
  EXPECT_EQ(+user.GetUserStatusBlock().wTableID, 4);
  EXPECT_TRUE(user.IsSitAtTable(4));
  EXPECT_FALSE(user.IsSitAtTable(5));
  EXPECT_FALSE(user.IsSitAtTable(INVALID_TABLE));
  EXPECT_TRUE(user.IsLookonTable(7));
  EXPECT_FALSE(user.IsLookonTable(INVALID_TABLE));
  EXPECT_EQ(user.GetLookonTable(0), 7);
  EXPECT_EQ(user.GetLookonTable(1), INVALID_TABLE);
  EXPECT_EQ(user.GetLookonTable(MAX_LOOKON_TABLE), INVALID_TABLE);
  EXPECT_EQ(user.GetLookonChair(MAX_LOOKON_TABLE), INVALID_CHAIR);

  EXPECT_EQ(+user.GetUserScoreBlock().lRatingScore, 1600);
  EXPECT_EQ(+user.GetUserScoreBlock().cbScoreByte, 4);
  EXPECT_EQ(+user.GetUserScoreBlock().lSilver, 5000);
  EXPECT_EQ(user.GetGameLevel(), 3);
  EXPECT_DOUBLE_EQ(user.GetUserWinRate(), 0.75);
}

TEST(UserItemInterface, ANewUserHasNoWinRate) {
  CClientUserItem item;
  const IClientUserItem& user = item;
  EXPECT_DOUBLE_EQ(user.GetUserWinRate(), 0.0);
  EXPECT_EQ(user.GetGameLevel(), 0);
}

TEST(UserItemInterface, FlagsTitlesAndCompanionAreSetThroughIt) {
  CClientUserItem item;
  item.SetUserInfo(PlayerRecord(), nullptr);
  IClientUserItem& user = item;

  user.SetUserFlags(0x02);
  EXPECT_EQ(user.GetUserFlags(), 0x02u);
  EXPECT_EQ(+user.GetUserInfo().dwUserFlags, 0x02u);

  user.SetTitleMask(0x6);
  user.SetWornTitle(2);
  EXPECT_EQ(user.GetTitleMask(), 0x6u);
  EXPECT_EQ(user.GetWornTitle(), 2);
  tagTitleListItem title{};
  EXPECT_TRUE(user.GetTitleDescribe(2, title));
  EXPECT_NE(title.szTitleName[0], 0);
  EXPECT_FALSE(user.GetTitleDescribe(USER_TITLE_COUNT, title));

  user.SetCompanion(COMPANION_FRIEND);
  EXPECT_EQ(user.GetCompanion(), COMPANION_FRIEND);
}
