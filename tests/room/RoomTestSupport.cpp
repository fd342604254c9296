/*
 * Runs a real room view against a scripted server on loopback and keeps what the room does in a
 * RoomLog. CTestRoom passes socket events to the real room and notes the status afterwards; its
 * boxes, questions and system lines go to the log instead of the screen. ScriptedGameServer
 * answers the logon, then alternates between sending queued units and storing received ones, with
 * one lock guarding the lists it shares with the test. RoomFixture builds the lobby, enters the
 * room and waits by pumping messages. The record builders produce the byte layouts both sides
 * exchange.
 */
#include "tests/room/RoomTestSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/quilstone/CMD5.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"
#include "protocol/WhisperRecords.h"
#include "tests/net/NetTestSupport.h"

bool RoomLog::HasLine(const std::u16string& line) const {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<WORD> RoomLog::DeliveredTables(WORD main, WORD sub) const {
  std::vector<WORD> tables;
  for (const tagFrameDelivery& delivery : deliveries)
    if (delivery.main == main && delivery.sub == sub)
      tables.push_back(delivery.table);
  return tables;
}

// The bytes are copied into the log, so a test can read them after the caller's buffer is gone.
// The frame pointer is ignored.
void CRecordingProcessManager::DeliverRecord(CGameFrame*, WORD table, WORD main, WORD sub, const void* data,
                                             WORD size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  m_Log.deliveries.push_back({table, main, sub, std::vector<BYTE>(bytes, bytes + size)});
}

// Adds a status only when it differs from the last one noted, so 1, 1, 2, 1 is kept as 1, 2, 1.
// Tests can compare the sequence without counting socket events.
void CTestRoom::NoteStatus() {
  if (m_Log.statuses.empty() || m_Log.statuses.back() != GetServiceStatus())
    m_Log.statuses.push_back(GetServiceStatus());
}

bool CTestRoom::OnSocketConnected(WORD socketID, INT errorCode) {
  // The real room handles the event first; noting earlier would record the status from before the
  // event.
  const bool result = CServerViewItem::OnSocketConnected(socketID, errorCode);
  NoteStatus();
  return result;
}

bool CTestRoom::OnSocketClosed(WORD socketID, BYTE shutReason) {
  const bool result = CServerViewItem::OnSocketClosed(socketID, shutReason);
  NoteStatus();
  return result;
}

bool CTestRoom::OnSocketData(WORD socketID, tagUnitHead command, const void* data, WORD size) {
  const bool result = CServerViewItem::OnSocketData(socketID, command, data, size);
  NoteStatus();
  return result;
}

// Skips the network and calls the socket handler directly. An empty vector is passed as a null
// pointer with size 0.
bool CTestRoom::Receive(WORD main, WORD sub, const std::vector<BYTE>& data) {
  tagUnitHead head{};
  head.wMainCmdID = main;
  head.wSubCmdID = sub;
  return OnSocketData(0, head, data.empty() ? nullptr : data.data(), WORD(data.size()));
}

int CTestRoom::ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) {
  m_Log.boxes.push_back(text);
  m_Log.boxTypes.push_back(type);
  m_Log.boxSeconds.push_back(seconds);
  return m_Log.boxAnswer;
}

int CTestRoom::AskPlayGuide() {
  ++m_Log.playGuideAsked;
  return m_Log.playGuideAnswer;
}

void CTestRoom::InsertSystemString(LPCTSTR text) { m_Log.lines.push_back(text); }

// recordFrames is read when the room asks for its manager, so it has to be set before that.
// EnterWithFrames clears it ahead of Enter for this reason.
std::unique_ptr<CProcessManager> CTestRoom::CreateProcessManager() {
  if (!m_Log.recordFrames)
    return CServerViewItem::CreateProcessManager();
  return std::make_unique<CRecordingProcessManager>(m_Log);
}

// m_Server is the last member declared, so the lock, the queues and the flags exist before its
// callback can use them, and it is destroyed before them.
ScriptedGameServer::ScriptedGameServer() : m_Server([this](CPeerSession& session) { Serve(session); }) {}

ScriptedGameServer::~ScriptedGameServer() {
  // Raised before Stop, so that a Serve loop still running sees it after its current short read
  // and returns.
  m_bStop = true;
  m_Server.Stop();
}

void ScriptedGameServer::SetLogonReplies(std::vector<tagRoomUnit> replies) {
  std::lock_guard lock(m_Lock);
  m_LogonReplies = std::move(replies);
}

void ScriptedGameServer::Queue(WORD main, WORD sub, std::vector<BYTE> data) {
  std::lock_guard lock(m_Lock);
  m_Outbox.push_back({main, sub, std::move(data)});
}

// Returns copies taken under the lock, so a test can index the result while the server goes on
// receiving.
std::vector<tagRoomUnit> ScriptedGameServer::Received(WORD main, WORD sub) {
  std::lock_guard lock(m_Lock);
  std::vector<tagRoomUnit> found;
  for (const tagRoomUnit& unit : m_Received)
    if (unit.main == main && unit.sub == sub)
      found.push_back(unit);
  return found;
}

std::size_t ScriptedGameServer::Count(WORD main, WORD sub) { return Received(main, sub).size(); }

// Handles one connection. The first unit is taken as the logon whatever its command, and is
// answered with the scripted replies. The loop then sends the outbox and reads with a short
// timeout, until the session closes or the server stops.
void ScriptedGameServer::Serve(CPeerSession& session) {
  tagPeerUnit unit;
  if (!session.ReadUnit(unit, PEER_IDLE_MS))
    return;
  {
    std::lock_guard lock(m_Lock);
    m_Received.push_back({unit.head.wMainCmdID, unit.head.wSubCmdID, unit.data});
  }
  if (closeAfterLogon) {
    session.Close();
    return;
  }
  std::vector<tagRoomUnit> replies;
  {
    std::lock_guard lock(m_Lock);
    // Copied out so that the lock is not held during the sends below, which would block a test
    // calling Queue or Received.
    replies = m_LogonReplies;
  }
  for (const tagRoomUnit& reply : replies)
    session.SendUnit(reply.main, reply.sub, reply.data.data(), reply.data.size());
  while (!m_bStop && session.IsOpen()) {
    std::deque<tagRoomUnit> outbox;
    {
      std::lock_guard lock(m_Lock);
      // The swap empties the shared outbox in one step and keeps the order of queueing; units
      // queued during the sends go out on the next pass.
      outbox.swap(m_Outbox);
    }
    for (const tagRoomUnit& out : outbox)
      session.SendUnit(out.main, out.sub, out.data.data(), out.data.size());
    // The short wait bounds how long a newly queued unit or the stop flag goes unnoticed on a
    // quiet connection.
    if (!session.ReadUnit(unit, 10))
      continue;
    std::lock_guard lock(m_Lock);
    m_Received.push_back({unit.head.wMainCmdID, unit.head.wSubCmdID, unit.data});
    // The answer goes to the front of the outbox, ahead of units that are queued but not yet taken
    // for sending.
    if (unit.head.wMainCmdID == MDM_GR_LOGON && unit.head.wSubCmdID == 210 && answerKeepAlive)
      m_Outbox.push_front({MDM_GR_LOGON, 210, {}});
  }
}

void AppendWord(std::vector<BYTE>& record, WORD value) {
  record.push_back(BYTE(value));
  record.push_back(BYTE(value >> 8));
}

void AppendUtf16(std::vector<BYTE>& record, const std::u16string& text) {
  for (char16_t c : text) AppendWord(record, WORD(c));
}

void AppendTextItem(std::vector<BYTE>& record, WORD type, const std::u16string& text) {
  // The size counts bytes of text, not characters and not the four header bytes: "me" with type 10
  // becomes 04 00 0A 00, then four bytes of text.
  AppendWord(record, WORD(text.size() * 2));
  AppendWord(record, type);
  AppendUtf16(record, text);
}

std::vector<BYTE> UserEnterRecord(DWORD userId, WORD table, WORD chair, BYTE status, const std::u16string& nick) {
  peer::tagUserEnterHead head{};
  head.dwUserID = userId;
  head.wTableID = table;
  head.wChairID = chair;
  head.cbUserStatus = status;
  std::vector<BYTE> record = Bytes(head);
  AppendTextItem(record, 10, nick);
  return record;
}

namespace {

// Copies byte by byte because the offsets need not be aligned, as with the four-byte rating at 21.
// The record must already reach past offset plus the value's size; nothing is grown here.
template <class T>
void PutAt(std::vector<BYTE>& record, std::size_t offset, T value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

}  // namespace

std::vector<BYTE> FullUserRecord(DWORD userId, LONG rating, WORD table, BYTE status, const std::u16string& nick,
                                 const std::u16string& signature) {
  // Fields not set below stay zero. The two text items are appended after the 112 bytes, so the
  // fixed offsets do not move with the length of the names.
  std::vector<BYTE> record(112, 0);
  PutAt(record, 0, userId);
  PutAt(record, 20, BYTE(1));         // society role
  PutAt(record, 21, rating);          // the score fields begin with the rating
  PutAt(record, 21 + 21, DWORD(12));  // wins, in the record's score order
  PutAt(record, 92, table);
  PutAt(record, 94, WORD(0));
  PutAt(record, 106, status);
  AppendTextItem(record, 10, nick);
  AppendTextItem(record, 12, signature);
  return record;
}

std::vector<BYTE> UserStatusRecord(DWORD userId, WORD table, WORD chair, BYTE status,
                                   const std::vector<WORD>& watched, const std::vector<WORD>& watchedChairs,
                                   BYTE lookonEvent) {
  peer::tagUserStatusRecord record{};
  record.dwUserID = userId;
  record.Status.wTableID = table;
  record.Status.wChairID = chair;
  // Unused places keep 0xFFFF, the value for no table or chair. The arrays hold five entries, so
  // callers must pass no more than five of either.
  WORD tables[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  WORD chairs[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::copy(watched.begin(), watched.end(), tables);
  std::copy(watchedChairs.begin(), watchedChairs.end(), chairs);
  // The 4 skips the user id that precedes Status in the record; offsetof then counts from the
  // start of Status.
  std::memcpy(reinterpret_cast<BYTE*>(&record) + 4 + offsetof(peer::tagUserStatus, wLookonTable), tables,
              sizeof tables);
  std::memcpy(reinterpret_cast<BYTE*>(&record) + 4 + offsetof(peer::tagUserStatus, wLookonChair), chairs,
              sizeof chairs);
  record.Status.cbUserStatus = status;
  record.Status.cbLookonEvent = lookonEvent;
  return Bytes(record);
}

std::vector<BYTE> WhisperRecord(DWORD sender, DWORD target, const std::u16string& text, COLORREF color) {
  tagWhisperChatHead head{};
  // The length includes the closing NUL: "hi" gives 3, followed by six bytes of text.
  head.wChatLength = WORD(text.size() + 1);
  head.crChatColor = color;
  head.dwSendUserID = sender;
  head.dwTargetUserID = target;
  std::vector<BYTE> record = Bytes(head);
  AppendUtf16(record, text);
  AppendWord(record, 0);
  return record;
}

std::vector<BYTE> SystemLineRecord(const std::u16string& text, WORD flags) {
  std::vector<BYTE> record(12, 0);
  record[0] = BYTE(flags);
  record[1] = BYTE(flags >> 8);
  // Here the length counts UTF-16 units without a NUL, unlike the whisper record.
  record[6] = BYTE(text.size());
  record[7] = BYTE(text.size() >> 8);
  AppendUtf16(record, text);
  return record;
}

// The order matters beyond the logon itself: RoomReplies in the user tests replaces entry 1, the
// configuration, and patches entry 4, the own user. A seated own user gets chair 1, which leaves
// chair 0 of that table free.
std::vector<tagRoomUnit> LogonReplies(WORD ownTable, BYTE ownStatus) {
  const DWORD rights[2] = {0x10, 0x20};
  const peer::tagRoomConfig config{8, 2, 0, 0};
  const peer::tagRoomDefaultRule rule{};
  return {{1, 100, Bytes(rights)},
          {2, 101, Bytes(config)},
          {4, 150, Bytes(rule)},
          {3, 100, UserEnterRecord(OTHER_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"other")},
          {3, 100, UserEnterRecord(OWN_USER_ID, ownTable, ownTable == 0xFFFF ? 0xFFFF : 1, ownStatus, u"me")},
          {1, 102, {}}};
}

RoomFixture::RoomFixture() {
  tagGlobalUserData* user = userInfo.GetGlobalUserData();
  user->dwUserID = OWN_USER_ID;
  const std::u16string digest = CMD5::PasswordDigest(u"secret");
  std::copy(digest.begin(), digest.end(), user->szPassword);
  EXPECT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
  EXPECT_TRUE(faceItemModule.CreateComponent());
  EXPECT_TRUE(orderParserModule.CreateComponent());
  frame.GetWndUserInfoCtrl().SetFaceItemControl(faceItemModule.GetInterface());
  frame.SetUserOrderParser(orderParserModule.GetInterface());
  events.RegisterEventWnd(frame);
  // Sent after the main window is registered and has its face and order components, since the
  // event is meant to reach that window.
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  serverItem.m_GameServer.wServerID = 7;
  const std::u16string address = u"127.0.0.1", name = u"测试房间";
  std::copy(address.begin(), address.end(), serverItem.m_GameServer.szServerAddr);
  std::copy(name.begin(), name.end(), serverItem.m_GameServer.szServerName);
  const std::u16string process = ROOM_KIND_PROCESS;
  std::copy(process.begin(), process.end(), kindItem.m_GameKind.szProcessName);
  serverItem.m_pGameKindItem = &kindItem;
  std::filesystem::create_directories(folders.Work());
  WriteProfileString(u"Quilstone", u"WorkDirectory", Utf16FromUtf8(folders.Work()).c_str());
  std::filesystem::copy(std::filesystem::path(KESTRIMO_SOURCE_DIR) / "data" / "Stonewick",
                        std::filesystem::path(folders.Work()) / "Stonewick", std::filesystem::copy_options::recursive);
}

// The windows are taken down here rather than by member destruction, because log is declared after
// frame and would be gone first, while the room still writes to it. The deleted flag tells whether
// DeleteAll already removed the room.
RoomFixture::~RoomFixture() {
  frame.GetRooms().DeleteAll();
  if (room != nullptr && !log.deleted)
    room->DestroyWindow();
  frame.DestroyWindow();
  PumpPendingMessages();
}

CTestRoom* RoomFixture::Enter(WORD port) {
  serverItem.m_GameServer.wServerPort = port;
  room = new CTestRoom(log);
  try {
    room->Create(IDD_SERVER_VIEW_ITEM, &frame);
    room->EnterRoom(&serverItem, 0x1234, 0x56789ABC);
  } catch (const char16_t* text) {
    ADD_FAILURE() << "the room was not entered";
    room->DestroyWindow();
    room = nullptr;
    return nullptr;
  }
  // Notes the status reached by entering, before a socket event has been pumped.
  room->NoteStatus();
  return room;
}

CTestRoom* RoomFixture::EnterWithFrames(ScriptedGameServer& server, WORD ownTable, BYTE ownStatus) {
  log.recordFrames = false;
  server.SetLogonReplies(LogonReplies(ownTable, ownStatus));
  // WaitStatus also succeeds when the room was deleted, so the flag is checked again before the
  // pointer is handed out.
  if (Enter(server.GetPort()) == nullptr || !WaitStatus(ServiceStatus_ServiceIng) || log.deleted)
    return nullptr;
  return room;
}

bool RoomFixture::WaitLine(const std::u16string& line) {
  return PumpUntil([&]() { return log.HasLine(line); });
}

bool RoomFixture::WaitStatus(DWORD status) {
  // The flag is tested first because room dangles once the room has deleted itself. True therefore
  // means "status reached or room gone".
  return PumpUntil([&]() { return log.deleted || room->GetServiceStatus() == status; });
}
