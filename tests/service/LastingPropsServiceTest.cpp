// What used props leave behind lasts: a membership, the charm of flowers and
// the flags of gift packs reach the logon record and the room's records of
// the user after a restart of the service, until the membership ends; the
// room's records also carry his custom face.

#include <gtest/gtest.h>

#include <ctime>

#include "protocol/StoreRecords.h"
#include "protocol/tagPacketItemHead.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

// The logon success record of the user, with its items.
std::vector<BYTE> LogonSuccess(RawClient& link, const std::u16string& account) {
  if (!link.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, LogonRequest(account, u"pw-" + account)) ||
      !link.WaitUnit(MDM_GP_LOGON, SUB_GP_LOGON_SUCCESS))
    return {};
  return link.last;
}

// The membership item of a logon success record; nullopt without one.
std::optional<tagMemberInfo> MemberItem(const std::vector<BYTE>& success) {
  for (std::size_t at = sizeof(tagLogonSuccess); at + sizeof(tagPacketItemHead) <= success.size();) {
    const auto head = Record<tagPacketItemHead>(success, at);
    at += sizeof head;
    if (head.wDataDescribe == DTP_MEMBER_INFO && head.wDataSize == sizeof(tagMemberInfo))
      return Record<tagMemberInfo>(success, at);
    at += head.wDataSize;
  }
  return std::nullopt;
}

class LastingPropsTest : public ServiceRunTest {
protected:
  tagUseResult Use(RawClient& link, DWORD userId, WORD propertyId, WORD count) {
    EXPECT_TRUE(link.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, Bytes(tagPropertyUseRequest{propertyId, count, userId, 0})));
    EXPECT_TRUE(link.WaitUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_USED)) << propertyId;
    return Record<tagUseResult>(link.last);
  }
};

TEST_F(LastingPropsTest, MembershipCharmAndGiftFlagsOutlastARestartUntilTheMembershipEnds) {
  const DWORD buyer = AddAccount(u"buyer", u"买家");
  for (auto [property, count] : {std::pair{3, 1}, std::pair{1, 1}, std::pair{5, 1}, std::pair{17, 3}, std::pair{11, 1}})
    Run(("INSERT INTO packages (user_id, property_id, count) VALUES (?1, " + std::to_string(property) + ", ?2)").c_str(),
        buyer, count);
  {
    auto link = LogonLink(buyer);
    // A gold week card, then a silver one, which lengthens it.
    const struct {
      WORD property;
      BYTE order;
      WORD days;
    } cards[] = {{3, 2, 7}, {1, 2, 14}};
    for (const auto& card : cards) {
      const tagUseResult used = Use(*link, buyer, card.property, 1);
      EXPECT_EQ(+used.cbMemberOrder, card.order) << card.property;
      EXPECT_EQ(+used.wMemberDays, card.days) << card.property;
    }
    EXPECT_EQ(+Use(*link, buyer, 17, 3).dwValue, 3u);
    Use(*link, buyer, 11, 1);
  }

  Restart();
  RawClient link(service->logonServer.GetPort());
  const std::vector<BYTE> success = LogonSuccess(link, u"buyer");
  ASSERT_GE(success.size(), sizeof(tagLogonSuccess));
  const auto record = Record<tagLogonSuccess>(success);
  EXPECT_EQ(+record.dwLoveLiness, 3u);
  EXPECT_EQ(+record.dwPropertyFlags, 0x20000u);
  const auto member = MemberItem(success);
  ASSERT_TRUE(member);
  EXPECT_EQ(+member->cbMemberOrder, 2);
  EXPECT_EQ(+member->wMemberDays, 14);

  // The room's records of him carry his membership, charm and custom face,
  // his own and those the others get.
  Run("UPDATE accounts SET custom_face_id = ?2 WHERE user_id = ?1", buyer, 77);
  auto own = StartRoomLogon(buyer, u"buyer");
  ASSERT_TRUE(own->WaitUnit(MDM_GR_USER, SUB_GR_USER_INFO));
  const auto ownHead = Record<tagUserInfoHead>(own->last);
  EXPECT_EQ(+ownHead.dwUserID, buyer);
  EXPECT_EQ(+ownHead.cbOrders[4], 2);
  EXPECT_EQ(+ownHead.Score.dwCharm, 3u);
  EXPECT_EQ(+ownHead.dwCustomFaceID, 77u);
  ASSERT_TRUE(own->WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));
  const DWORD other = AddAccount(u"other", u"别人");
  auto otherLink = StartRoomLogon(other, u"other");
  bool heard = false;
  while (!heard && otherLink->WaitUnit(MDM_GR_USER, SUB_GR_USER_COME)) {
    const auto head = Record<tagUserEnterHead>(otherLink->last);
    if (head.dwUserID != buyer) continue;
    heard = true;
    EXPECT_EQ(+head.cbOrders[4], 2);
    EXPECT_EQ(+head.dwCustomFaceID, 77u);
  }
  EXPECT_TRUE(heard);
  ASSERT_TRUE(otherLink->WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));
  otherLink.reset();
  own.reset();
  ASSERT_TRUE(WaitOnline(0));

  // Once the membership has ended the logon carries none, and a new card
  // starts afresh.
  Run("UPDATE lasting_props SET member_until = ?2 WHERE user_id = ?1", buyer, std::int64_t(std::time(nullptr)) - 1);
  RawClient later(service->logonServer.GetPort());
  const std::vector<BYTE> ended = LogonSuccess(later, u"buyer");
  ASSERT_GE(ended.size(), sizeof(tagLogonSuccess));
  EXPECT_FALSE(MemberItem(ended));
  EXPECT_EQ(+Record<tagLogonSuccess>(ended).dwLoveLiness, 3u);
  const tagUseResult year = Use(later, buyer, 5, 1);
  EXPECT_EQ(+year.cbMemberOrder, 2);
  EXPECT_EQ(+year.wMemberDays, 365);
}

}  // namespace
}  // namespace servicerun
