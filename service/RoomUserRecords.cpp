#include "service/RoomUserRecords.h"

#include <cstring>

#include "protocol/GameServerRecords.h"

namespace {

// One text item of the user records, with no NUL.
void AppendTextItem(std::vector<BYTE>& record, WORD type, const std::u16string& text) {
  const WORD textBytes = WORD(text.size() * 2);
  record.insert(record.end(), {BYTE(textBytes), BYTE(textBytes >> 8), BYTE(type), BYTE(type >> 8)});
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
}

// The nickname and the society name as the user records' items.
void AppendNameItems(std::vector<BYTE>& record, const tagServiceAccount& account) {
  AppendTextItem(record, DTP_USER_NICKNAME, account.nickname);
  // A society's name fits the records' item; none is sent without a society.
  if (account.societyId != 0 && !account.societyName.empty())
    AppendTextItem(record, DTP_USER_SECOND_TEXT, account.societyName.substr(0, LEN_USER_SOCIETY - 1));
}

// The head fields both user records carry, and the name items after the head.
template <class Head>
std::vector<BYTE> UserRecord(Head& head, const tagRoomMember& member) {
  head.dwUserID = member.account.userId;
  head.wFaceID = member.account.faceId;
  head.dwSocietyID = member.account.societyId;
  head.dwCustomFaceID = member.account.customFaceId;
  head.cbOrders[MASTER_ORDER_AT] = member.standing.masterOrder;
  head.cbOrders[MEMBER_ORDER_AT] = member.lasting.memberOrder;
  head.wTableID = member.table;
  head.wChairID = member.chair;
  head.cbUserStatus = member.status;
  head.dwUserFlags = member.flags;
  std::vector<BYTE> record(sizeof head);
  std::memcpy(record.data(), &head, sizeof head);
  AppendNameItems(record, member.account);
  return record;
}

}  // namespace

std::vector<BYTE> ShortUserRecord(const tagRoomMember& member) {
  tagUserEnterHead head{};
  return UserRecord(head, member);
}

std::vector<BYTE> FullUserRecord(const tagRoomMember& member) {
  tagUserInfoHead head{};
  // As the short record gives it.
  head.cbFaceByte = member.account.faceId < 6 ? 1 : 0;
  head.cbSocietyRole = member.account.societyRole;
  FillScore(head.Score, member.account, member.lasting);
  return UserRecord(head, member);
}
