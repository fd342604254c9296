// The user records of main 3: users entering, their full records, scores,
// statuses, titles and flags.

#include "lobby/room/CRoomUserRecords.h"

#include "lobby/room/CRoomUserMenus.h"

#include <algorithm>
#include <cstring>

#include "lobby/base/CServerListData.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/CUserListControl.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/ITableView.h"
#include "lobby/room/RoomOwnUser.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "protocol/GameServerRecords.h"

namespace {

// Every hidden user bears this same name, so the names do not tell them apart.
constexpr char16_t kHiddenNickName[] = u"游戏玩家";
constexpr std::size_t kShortTextChars = 10;
constexpr std::size_t kSignatureChars = 31;

// Copies a text item into a field of more than chars characters, cut
// after chars. NOTE: fields of packed records are written bytewise.
void PutItemText(void* field, const BYTE* item, std::size_t itemSize, std::size_t chars) {
  // Stops at the first zero character, at the item's end or at the limit, whichever comes first;
  // an odd last byte is ignored. With a limit of 10, an item of 24 bytes with 12 characters is cut
  // and 20 bytes are copied.
  std::size_t count = 0;
  while (count < std::min(itemSize / 2, chars) && (item[2 * count] | item[2 * count + 1]) != 0)
    ++count;
  // Writes no terminating zero, so the field must have been zeroed before and be longer than the
  // text. The callers' value-initialised records provide the zeros.
  std::memcpy(field, item, 2 * count);
}

// The items after a user record's head: {WORD size, WORD type, data} while
// they fit; type 0 or an item past the record's end ends them.
void ReadUserItems(const BYTE* data, std::size_t offset, std::size_t size, bool signature, tagUserInfo& info) {
  // With size 60 and offset 40, an item of 12 bytes ends at 56 and is read, while one of 17 would
  // end at 61 and stops the loop. If the record is shorter than its head, the offset is already
  // past the end and no item is read.
  while (offset + 4 <= size) {
    WORD itemSize = 0, itemType = 0;
    // Copied out bytewise, since an item of odd size puts the next one at an odd offset.
    std::memcpy(&itemSize, data + offset, 2);
    std::memcpy(&itemType, data + offset + 2, 2);
    if (itemType == 0 || offset + 4 + itemSize > size)
      break;
    const BYTE* item = data + offset + 4;
    // An item larger than its field is skipped whole and not cut, and an unknown type is skipped
    // too. The offset moves on either way, so later items are still read.
    if (itemType == DTP_USER_NICKNAME && itemSize <= sizeof info.szNickName)
      PutItemText(info.szNickName, item, itemSize, kShortTextChars);
    else if (itemType == DTP_USER_SECOND_TEXT && itemSize <= sizeof info.szSocietyName)
      PutItemText(info.szSocietyName, item, itemSize, kShortTextChars);
    else if (signature && itemType == DTP_USER_SIGNATURE && itemSize <= sizeof info.szSignature)
      PutItemText(info.szSignature, item, itemSize, kSignatureChars);
    offset += 4 + std::size_t(itemSize);
  }
}

void SetNoLookonTables(tagUserInfo& info) {
  // Written as bytes because the field of a packed record need not be aligned for WORD access;
  // each entry becomes 0xFFFF.
  BYTE* bytes = reinterpret_cast<BYTE*>(&info) + offsetof(tagUserInfo, wLookonTable);
  std::fill(bytes, bytes + sizeof(WORD) * MAX_LOOKON_TABLE, BYTE(0xFF));
}

// What another player of an anonymous room may know of a user.
tagUserInfo HiddenUserInfo(const tagUserInfo& info) {
  // Starts from zeros and copies only what is listed, so score, face, society and signature stay
  // empty. A field added to the record later stays hidden until it is copied here.
  tagUserInfo hidden{};
  hidden.dwUserID = info.dwUserID;
  // The array's size includes its zero: four characters and the end make 10 bytes.
  std::memcpy(hidden.szNickName, kHiddenNickName, sizeof kHiddenNickName);
  std::memcpy(hidden.cbOrders, info.cbOrders, sizeof hidden.cbOrders);
  hidden.cbPlatform = info.cbPlatform;
  hidden.wTableID = info.wTableID;
  hidden.wChairID = info.wChairID;
  hidden.cbUserStatus = info.cbUserStatus;
  hidden.dwUserFlags = info.dwUserFlags;
  SetNoLookonTables(hidden);
  return hidden;
}

// The fields that both user records carry alike.
template <class Head>
tagUserInfo CommonUserInfo(const Head& head) {
  // Works by field names alone, so both heads must keep them alike. The zeros stay in whatever a
  // head does not supply and also end the texts that ReadUserItems copies in.
  tagUserInfo info{};
  info.dwUserID = head.dwUserID;
  info.wFaceID = head.wFaceID;
  info.dwCustomFaceID = head.dwCustomFaceID;
  std::memcpy(info.cbOrders, head.cbOrders, sizeof info.cbOrders);
  info.dwSocietyID = head.dwSocietyID;
  info.dwCarried = head.dwCarried;
  info.cbStatusCarried = head.cbStatusCarried;
  info.cbPlatform = head.cbPlatform;
  info.wTableID = head.wTableID;
  info.wChairID = head.wChairID;
  info.qwCarried = head.qwCarried;
  info.wCarried = head.wCarried;
  info.cbUserStatus = head.cbUserStatus;
  info.dwUserFlags = head.dwUserFlags;
  SetNoLookonTables(info);
  return info;
}

// Of the score only cbScoreByte is filled in, so the rating starts at zero and the user menu
// offers to ask for the full record.
tagUserInfo ShortUserInfo(const BYTE* data, WORD size) {
  const tagUserEnterHead head = ReadRoomRecord<tagUserEnterHead>(data);
  tagUserInfo info = CommonUserInfo(head);
  // Derived from the face number, where the full record brings the byte itself: face 5 gives 1,
  // face 6 gives 0.
  info.cbFaceByte = head.wFaceID < 6 ? 1 : 0;
  info.Score.cbScoreByte = head.cbScoreByte;
  ReadUserItems(data, sizeof head, size, false, info);
  return info;
}

// The full record carries no watched tables: a new user watches none.
tagUserInfo FullUserInfo(const BYTE* data, WORD size) {
  const tagUserInfoHead head = ReadRoomRecord<tagUserInfoHead>(data);
  tagUserInfo info = CommonUserInfo(head);
  info.cbFaceByte = head.cbFaceByte;
  info.cbSocietyRole = head.cbSocietyRole;
  info.Score = head.Score;
  ReadUserItems(data, sizeof head, size, true, info);
  return info;
}

}  // namespace

bool CRoomUserRecords::IsAnonymousRoom() const { return (m_Room.GetServerRule() & SERVER_RULE_ANONYMOUS) != 0; }

// All four conditions must hold: a user with a master order is shown openly, and an own user with
// one sees everybody. While the own item is unknown its order counts as 0, which hides users and
// does not reveal them.
bool CRoomUserRecords::IsHiddenUser(DWORD userID, BYTE masterOrder) const {
  const BYTE ownMasterOrder = m_Room.GetMeUserItem() != nullptr ? m_Room.GetMeUserItem()->GetMasterOrder() : 0;
  return IsAnonymousRoom() && userID != OwnUserID() && masterOrder == 0 && ownMasterOrder == 0;
}

// Counts the roster as it stands, so it has to be called after a user was added or deleted.
void CRoomUserRecords::ReportOnlineCount() {
  IPlazaRosterly* rosterly = m_Room.GetPlazaRosterly();
  if (CServerListData* servers = CServerListData::GetInstance(); servers != nullptr && rosterly != nullptr)
    servers->SetServerOnLineCount(m_Room.GetServerID(), rosterly->GetActiveUserCount());
}

// For users the roster does not hold yet. The caller must have checked that there is a roster, and
// hidden must agree with the info, because it keeps the custom face from being loaded.
void CRoomUserRecords::ActivateNewUser(const tagUserInfo& info, bool hidden) {
  IPlazaRosterly* rosterly = m_Room.GetPlazaRosterly();
  // Stays zeroed without a picture, and also while one has still to be downloaded: the user is
  // added without waiting for it.
  BYTE face[CUSTOM_FACE_SIZE] = {};
  const bool hasFace = !hidden && info.dwCustomFaceID != 0 && info.cbOrders[4] >= 2;
  if (CCustomFaceManager* faces = CCustomFaceManager::GetInstance(); faces != nullptr && hasFace) {
    tagCustomFaceInfo stored{};
    if (faces->LoadUserCustomFace(info.dwUserID, info.dwCustomFaceID, stored))
      std::memcpy(face, &stored, std::min(sizeof stored, sizeof face));
    else
      faces->DownloadUserCustomFace(info.dwUserID, info.dwCustomFaceID);
  }
  IClientUserItem* user = rosterly->ActiveUserItem(info, face);
  if (!IsAutoPairServer(m_Room.GetServerType()))
    ReportOnlineCount();
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  // Follows the activation, because the friend relation is read from the new item.
  if (user != nullptr && !IsAnonymousRoom() && info.dwUserID != OwnUserID() && parameter != nullptr &&
      parameter->m_bNotifyFriendCome != 0 && user->GetCompanion() == COMPANION_FRIEND) {
    CString line;
    line.Format(u"您的好友 [%s] 进来了！", user->GetNickName());
    m_Room.Window().InsertSystemString(line);
  }
}

// Like the other record handlers here it returns true in every case, also when the record changes
// nothing.
bool CRoomUserRecords::OnSubUserEnter(const BYTE* data, WORD size) {
  IPlazaRosterly* rosterly = m_Room.GetPlazaRosterly();
  if (rosterly == nullptr)
    return true;
  tagUserInfo info = ShortUserInfo(data, size);
  // There may be no item to ask yet, so the master order is taken from the record, as cbOrders[2].
  const bool hidden = IsHiddenUser(info.dwUserID, info.cbOrders[2]);
  if (hidden)
    info = HiddenUserInfo(info);
  // A user already held keeps the record he came with.
  if (rosterly->SearchUserByUserID(info.dwUserID) == nullptr)
    ActivateNewUser(info, hidden);
  return true;
}

bool CRoomUserRecords::OnSubUserInfo(const BYTE* data, WORD size) {
  IPlazaRosterly* rosterly = m_Room.GetPlazaRosterly();
  if (rosterly == nullptr)
    return true;
  tagUserInfo info = FullUserInfo(data, size);
  const bool hidden = IsHiddenUser(info.dwUserID, info.cbOrders[2]);
  if (hidden)
    info = HiddenUserInfo(info);
  // Looked up before the roster changes; afterwards a new user could not be told from a known one.
  IClientUserItem* user = rosterly->SearchUserByUserID(info.dwUserID);
  if (user == nullptr) {
    ActivateNewUser(info, hidden);
    return true;
  }
  // A known user's update passes no face. The menus are told afterwards, since a menu that opens
  // again is built from the item and would otherwise show the old values.
  rosterly->ActiveUserItem(info, nullptr);
  m_Menus.OnUserRecordRefreshed(user);
  return true;
}

bool CRoomUserRecords::OnSubUserScore(const BYTE* data, WORD) {
  IPlazaRosterly* rosterly = m_Room.GetPlazaRosterly();
  const tagUserScoreRecord record = ReadRoomRecord<tagUserScoreRecord>(data);
  IClientUserItem* user = m_Room.SearchRosterUser(record.dwUserID);
  // Without this test a later score would give away what HiddenUserInfo left out when the user
  // entered.
  if (user == nullptr || IsHiddenUser(user->GetUserID(), user->GetMasterOrder()))
    return true;
  rosterly->UpdateUserItemScore(user, record.Score);
  return true;
}

bool CRoomUserRecords::OnSubUserStatus(const BYTE* data, WORD) {
  IPlazaRosterly* rosterly = m_Room.GetPlazaRosterly();
  const tagUserStatusRecord record = ReadRoomRecord<tagUserStatusRecord>(data);
  IClientUserItem* user = m_Room.SearchRosterUser(record.dwUserID);
  if (user == nullptr)
    return true;
  // US_NULL means that the user has left. The count is reported after the deletion so that it no
  // longer includes him, and the return keeps the update below from using the deleted item.
  if (record.Status.cbUserStatus == US_NULL) {
    rosterly->DeleteUserItem(user);
    ReportOnlineCount();
    return true;
  }
  rosterly->UpdateUserItemStatus(user, record.Status);
  return true;
}

bool CRoomUserRecords::OnSubUserTitle(const BYTE* data, WORD) {
  const tagUserTitleRecord record = ReadRoomRecord<tagUserTitleRecord>(data);
  IClientUserItem* user = m_Room.SearchRosterUser(record.dwUserID);
  if (user == nullptr)
    return true;
  // Set on the item itself and not through the roster, so the user list and the whispers are
  // refreshed explicitly below.
  user->SetTitleMask(record.dwTitleMask);
  user->SetWornTitle(record.cbWornTitle);
  m_UserList.UpdateUserItem(user);
  m_Whispers.RefreshMember(user);
  return true;
}

bool CRoomUserRecords::OnSubUserFlags(const BYTE* data, WORD) {
  const tagUserFlagsRecord record = ReadRoomRecord<tagUserFlagsRecord>(data);
  IClientUserItem* user = m_Room.SearchRosterUser(record.dwUserID);
  if (user == nullptr)
    return true;
  // The user menu needs no refresh: it reads the flags each time it is built, for its whisper and
  // invitation items.
  user->SetUserFlags(record.dwUserFlags);
  m_UserList.UpdateUserItem(user);
  return true;
}
