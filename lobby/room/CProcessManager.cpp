/*
 * Passes room events to the game frame of a table by direct calls. Each Send method looks the
 * frame up with AttachGameFrame, which fails without a room, a host or a frame, and then hands a
 * record to Deliver. DeliverRecord turns configuration and user records into setter calls on the
 * frame and forwards other records to OnChannelData. SetProcessManagerSink has to supply the room
 * before anything is sent, and true from a Send method means that a frame was found, not that it
 * accepted the record.
 */
#include "lobby/room/CProcessManager.h"

#include <algorithm>
#include <cstring>

#include "lobby/room/IRoomGameFrames.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/IServerViewItem.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "protocol/GameListRecords.h"
#include "protocol/GameServerRecords.h"

// The user manager's face goes to the frame as it is.
static_assert(CUSTOM_FACE_SIZE == LEN_CUSTOM_FACE_BLOCK);

namespace {

// Item bytes that the frame's user record may carry after its head.
constexpr std::size_t USER_ENTER_ITEM_BYTES = 10183;
constexpr std::size_t USER_ENTER_BUFFER = 10230;

// Appends {WORD size, WORD type, data}; false when it does not fit.
bool AppendItem(BYTE* buffer, std::size_t& used, std::size_t capacity, WORD type, const void* data, WORD size) {
  // size counts the data alone; the 4 bytes of size and type come on top. An item that does not
  // fit leaves both the buffer and used unchanged.
  if (used + 4 + size > capacity)
    return false;
  std::memcpy(buffer + used, &size, 2);
  std::memcpy(buffer + used + 2, &type, 2);
  std::memcpy(buffer + used + 4, data, size);
  used += 4 + std::size_t(size);
  return true;
}

// A text with its NUL, as an item; an empty text adds nothing.
void AppendTextItem(BYTE* buffer, std::size_t& used, std::size_t capacity, WORD type, const WCHAR* text,
                    std::size_t maxChars) {
  std::size_t length = 0;
  while (length < maxChars && text[length] != 0)
    ++length;
  if (length == 0)
    return;
  // The copy is zeroed and holds 64 characters, so maxChars must stay below 64 for the NUL to fit.
  // A text of 3 characters becomes 8 bytes of data and an item of 12 bytes.
  WCHAR copy[64] = {};
  std::copy(text, text + length, copy);
  AppendItem(buffer, used, capacity, type, copy, WORD((length + 1) * sizeof(WCHAR)));
}

} // namespace

void* CProcessManager::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IProcessManager || guid == IID_IUnknownEx)
    return static_cast<IProcessManager*>(this);
  return nullptr;
}

void CProcessManager::SetProcessManagerSink(IServerViewItem* room, IProcessManagerSink* sink) {
  m_pRoom = room;
  m_pIProcessManagerSink = sink;
}

bool CProcessManager::AttachGameFrame(WORD table) {
  IRoomHost* main = IRoomHost::GetInstance();
  // The result replaces the previous frame even when it is null, so m_pAttachedFrame belongs to
  // the table asked for last.
  m_pAttachedFrame = main != nullptr && m_pRoom != nullptr ? main->GetGameFrames().SearchGameFrame(m_pRoom, table) : nullptr;
  return m_pAttachedFrame != nullptr;
}

void CProcessManager::Deliver(WORD table, WORD main, WORD sub, const void* data, WORD size) {
  // The frame is looked up again here; when there is none, the record is dropped without notice.
  if (AttachGameFrame(table))
    DeliverRecord(m_pAttachedFrame, table, main, sub, data, size);
}

void CProcessManager::DeliverRecord(CGameFrame* frame, WORD table, WORD main, WORD sub, const void* data,
                                    WORD size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  // The framework takes the table's users through its setters.
  if (main == IPC_MAIN_CONFIG && sub == IPC_SUB_SERVER_INFO && size == sizeof(tagFrameServerConfig)) {
    // The bytes are copied into a local struct because data need not be aligned for it.
    tagFrameServerConfig config;
    std::memcpy(&config, bytes, sizeof config);
    // Seated means that the user's own table is this one; otherwise he looks on and has no chair
    // here.
    const bool seated = config.wTableID == table;
    frame->SetLookonMode(!seated);
    frame->SetMeChairID(seated ? config.wChairID : INVALID_CHAIR);
    frame->SetMeUserItem(m_pRoom->SearchUserItem(config.dwUserID));
    frame->SetUserRight(config.dwUserRight);
    return;
  }
  // Every user record names its user; the frame reads him from the room.
  const bool userRecord = sub == IPC_SUB_USER_COME || sub == IPC_SUB_USER_STATUS || sub == IPC_SUB_USER_SCORE ||
                          sub == IPC_SUB_USER_ATTRIB || sub == IPC_SUB_CUSTOM_FACE;
  if (main == IPC_MAIN_USER && userRecord && size >= 5) {
    DWORD userID = 0;
    // The enter record starts with the companion byte, so the user id lies at offset 1 there and
    // at 0 in the other records; the size test of 5 covers both. This relies on records packed
    // without padding.
    std::memcpy(&userID, bytes + (sub == IPC_SUB_USER_COME ? 1 : 0), sizeof userID);
    BYTE status = US_NULL;
    if (sub == IPC_SUB_USER_STATUS && size == sizeof(tagFrameUserStatus))
      status = bytes[4 + offsetof(tagUserStatus, cbUserStatus)];
    // US_NULL marks a user who is gone, so the frame is given a null item without asking the room
    // for him.
    const bool gone = sub == IPC_SUB_USER_STATUS && status == US_NULL;
    frame->UpdateTableUser(userID, gone ? nullptr : m_pRoom->SearchUserItem(userID));
    return;
  }
  frame->OnChannelData(main, sub, data, size);
}

bool CProcessManager::SendProcessCommand(WORD table, WORD main, WORD sub) {
  return SendProcessData(table, main, sub, nullptr, 0);
}

bool CProcessManager::SendProcessData(WORD table, WORD main, WORD sub, const void* data, WORD size) {
  if (!AttachGameFrame(table))
    return false;
  Deliver(table, main, sub, data, size);
  return true;
}

bool CProcessManager::SendServerConfig(WORD table, IClientUserItem* me, DWORD userRight, DWORD masterRight,
                                       DWORD serverRule, WORD serverType, const tagGameServer& server,
                                       WORD enterParam, DWORD enterParam2) {
  if (!AttachGameFrame(table))
    return false;
  tagFrameServerConfig config{};
  // Without a user the record carries INVALID_TABLE, which differs from a real table number, so
  // DeliverRecord puts the frame into look-on mode.
  config.wTableID = me != nullptr ? me->GetTableID() : INVALID_TABLE;
  config.wChairID = me != nullptr ? me->GetChairID() : INVALID_CHAIR;
  config.dwUserID = me != nullptr ? me->GetUserID() : 0;
  config.dwUserRight = userRight;
  config.dwMasterRight = masterRight;
  config.wKindID = server.wKindID;
  config.wServerID = server.wServerID;
  config.wServerType = serverType;
  config.dwServerRule = serverRule;
  WCHAR name[32] = {};
  // At most 31 characters are copied, so the zeroed array keeps its closing NUL; LEN_SERVER ends
  // the loop when the source fills its field without one.
  for (std::size_t i = 0; i + 1 < 32 && i < LEN_SERVER && server.szServerName[i] != 0; ++i)
    name[i] = server.szServerName[i];
  std::memcpy(config.szServerName, name, sizeof name);
  config.wEnterParam = enterParam;
  config.dwEnterParam = enterParam2;
  Deliver(table, IPC_MAIN_CONFIG, IPC_SUB_SERVER_INFO, &config, sizeof config);
  return true;
}

bool CProcessManager::SendUserEnter(WORD table, IClientUserItem* user) {
  if (!AttachGameFrame(table))
    return false;
  // A missing user counts as success: the frame exists and there is nothing to send.
  if (user == nullptr)
    return true;
  BYTE buffer[USER_ENTER_BUFFER] = {};
  const tagUserInfo& info = user->GetUserInfo();
  tagFrameUserEnter head{};
  head.cbCompanion = user->GetCompanion();
  head.User.dwUserID = info.dwUserID;
  head.User.wFaceID = info.wFaceID;
  head.User.dwCustomFaceID = info.dwCustomFaceID;
  std::memcpy(head.User.cbOrders, info.cbOrders, sizeof head.User.cbOrders);
  head.User.dwSocietyID = info.dwSocietyID;
  head.User.cbScoreByte = info.Score.cbScoreByte;
  head.User.dwCarried = info.dwCarried;
  head.User.cbStatusCarried = info.cbStatusCarried;
  head.User.cbPlatform = info.cbPlatform;
  head.User.wTableID = user->GetTableID();
  head.User.wChairID = user->GetChairID();
  head.User.qwCarried = info.qwCarried;
  head.User.wCarried = info.wCarried;
  head.User.cbUserStatus = user->GetUserStatus();
  head.User.dwUserFlags = user->GetUserFlags();
  std::memcpy(buffer, &head, sizeof head);
  std::size_t used = sizeof head;
  // capacity grows with the head while the buffer is fixed, so the head has to stay within 10230 -
  // 10183 = 47 bytes for the items to end inside the buffer.
  const std::size_t capacity = sizeof head + USER_ENTER_ITEM_BYTES;
  WCHAR nickName[LEN_USER_NICKNAME] = {};
  std::memcpy(nickName, reinterpret_cast<const BYTE*>(&info) + offsetof(tagUserInfo, szNickName), sizeof nickName);
  AppendTextItem(buffer, used, capacity, DTP_USER_NICKNAME, nickName, LEN_USER_NICKNAME);
  WCHAR society[LEN_USER_SOCIETY] = {};
  std::memcpy(society, reinterpret_cast<const BYTE*>(&info) + offsetof(tagUserInfo, szSocietyName), sizeof society);
  AppendTextItem(buffer, used, capacity, DTP_USER_SECOND_TEXT, society, LEN_USER_SOCIETY);
  DWORD faceHead = 0;
  std::memcpy(&faceHead, user->GetCustomFace(), sizeof faceHead);
  // A face goes along only with a nonzero face id and data whose first four bytes are not all
  // zero; otherwise the record is sent without this item.
  if (info.dwCustomFaceID != 0 && faceHead != 0)
    AppendItem(buffer, used, capacity, DTP_USER_CUSTOM_FACE, user->GetCustomFace(), WORD(CUSTOM_FACE_SIZE));
  Deliver(table, IPC_MAIN_USER, IPC_SUB_USER_COME, buffer, WORD(used));
  return true;
}

bool CProcessManager::SendUserScore(WORD table, DWORD userID, const tagUserScore& score) {
  if (!AttachGameFrame(table))
    return false;
  tagFrameUserScore record{};
  record.dwUserID = userID;
  record.Score = score;
  Deliver(table, IPC_MAIN_USER, IPC_SUB_USER_SCORE, &record, sizeof record);
  return true;
}

bool CProcessManager::SendUserStatus(WORD table, DWORD userID, const tagUserStatus& status) {
  if (!AttachGameFrame(table))
    return false;
  tagFrameUserStatus record{};
  record.dwUserID = userID;
  record.Status = status;
  Deliver(table, IPC_MAIN_USER, IPC_SUB_USER_STATUS, &record, sizeof record);
  return true;
}

bool CProcessManager::SendUserAttrib(WORD table, DWORD userID, BYTE companion) {
  if (!AttachGameFrame(table))
    return false;
  tagFrameUserAttrib record{};
  record.dwUserID = userID;
  record.cbCompanion = companion;
  Deliver(table, IPC_MAIN_USER, IPC_SUB_USER_ATTRIB, &record, sizeof record);
  return true;
}

bool CProcessManager::SendCustomFace(WORD table, DWORD userID, DWORD customFaceID, const BYTE* face) {
  if (!AttachGameFrame(table) || face == nullptr)
    return false;
  tagFrameCustomFace record{};
  record.dwUserID = userID;
  record.dwCustomFaceID = customFaceID;
  // face must point at CUSTOM_FACE_SIZE readable bytes, since the whole block is copied into the
  // record.
  std::memcpy(record.cbFaceData, face, CUSTOM_FACE_SIZE);
  Deliver(table, IPC_MAIN_USER, IPC_SUB_CUSTOM_FACE, &record, sizeof record);
  return true;
}
