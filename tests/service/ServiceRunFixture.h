#pragma once
// The service as kestrimo-service starts it (logon server, room, the room's
// match and lecture desks and the match it hosts, the rooms' rosters for the
// user search, the rooms following changes of society) over a data folder of
// the test's own, which a test may stop and start again; and plain links
// that log users on to the room.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/quilstone/CMD5.h"
#include "protocol/GameServerRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CRoomLectureDesk.h"
#include "service/CRoomMatchDesk.h"
#include "service/CRoomStanding.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"
#include "service/RoomKinds.h"
#include "tests/StateWait.h"
#include "tests/service/ServiceLogon.h"

namespace servicerun {

constexpr const char16_t* ROOM_NAME = u"测试房间";

template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(at, at + sizeof record);
}

template <class T>
T Record(const std::vector<BYTE>& bytes, std::size_t at = 0) {
  T record{};
  if (at + sizeof record <= bytes.size()) std::memcpy(&record, bytes.data() + at, sizeof record);
  return record;
}

// A NUL-terminated text in a reply, from a byte offset on.
inline std::u16string TextAt(const std::vector<BYTE>& bytes, std::size_t at) {
  std::u16string text;
  for (std::size_t i = at; i + 1 < bytes.size(); i += 2) {
    const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// One run of the service over a data folder.
struct tagRunningService {
  explicit tagRunningService(const std::string& folder) {
    std::string failure;
    opened = database.OpenFolder(folder, failure);
    EXPECT_TRUE(opened) << failure;
    logon.AddRoom(tagPeerRoom{matchRoomKind.serverId, 0, u"127.0.0.1", matchRoomKind.name}, matchRoomOnline);
    logon.SetRoomRoster(RoomKinds::ALL[0].serverId, [this]() { return room.PresentAccounts(); });
    logon.SetRoomRoster(matchRoomKind.serverId, [this]() { return matchRoom.PresentAccounts(); });
    for (CGameRoom* followed : {&room, &matchRoom})
      logon.AddAccountFollower([followed](const std::vector<DWORD>& userIds) { followed->FollowAccounts(userIds); });
    room.SetServiceHandler(MDM_GR_MATCH, std::bind_front(&CRoomMatchDesk::Handle, &matches));
    room.SetHostedMatchSource(std::bind_front(&CRoomMatchDesk::HostedMatch, &matches));
    room.SetServiceHandler(MDM_GR_LECTURE, std::bind_front(&CRoomLectureDesk::Handle, &lectures));
    matchRoom.SetServiceHandler(MDM_GR_MATCH, std::bind_front(&CRoomMatchDesk::Handle, &matchRoomMatches));
    matchRoom.SetHostedMatchSource(std::bind_front(&CRoomMatchDesk::HostedMatch, &matchRoomMatches));
  }

  CServiceDatabase database;
  bool opened = false;
  CAccountBook book{database};
  std::atomic<DWORD> online{0};
  CLogonService logon{book, tagPeerRoom{RoomKinds::ALL[0].serverId, 0, u"127.0.0.1", ROOM_NAME}, online};
  CGameRoom room{book, online, RoomKinds::ALL[0]};
  CRoomMatchDesk matches{database, ROOM_NAME};
  CRoomLectureDesk lectures{database};
  CLoopbackServer logonServer{[this](CPeerSession& session) { logon.Serve(session, WAIT_MS); }};
  CLoopbackServer roomServer{[this](CPeerSession& session) { room.Serve(session, WAIT_MS); }};
  // A second room, the match room: for the search and the matches it hosts.
  const tagRoomKind& matchRoomKind = RoomKinds::ALL[2];
  CRoomMatchDesk matchRoomMatches{database, matchRoomKind.name};
  std::atomic<DWORD> matchRoomOnline{0};
  CGameRoom matchRoom{book, matchRoomOnline, matchRoomKind};
  CLoopbackServer matchRoomServer{[this](CPeerSession& session) { matchRoom.Serve(session, WAIT_MS); }};
};

class ServiceRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_strFolder = ::testing::TempDir() + "kestrimo_room_services_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid());
    for (const char* tail : {"", "-wal", "-shm"})
      std::remove((m_strFolder + "/" + CServiceDatabase::FILE_NAME + tail).c_str());
    service = std::make_unique<tagRunningService>(m_strFolder);
  }
  // Stops the service and starts it again on the same folder.
  void Restart() {
    service.reset();
    service = std::make_unique<tagRunningService>(m_strFolder);
  }

  // An account with its master order and silver.
  DWORD AddAccount(const std::u16string& account, const std::u16string& nickname, BYTE masterOrder = 0,
                   std::int64_t silver = 0) {
    const DWORD id = service->book.SetAccount(account, u"pw-" + account, nickname)->userId;
    EXPECT_TRUE(CRoomStanding(service->database).SetMaster(id, masterOrder, 0));
    Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", id, silver);
    return id;
  }
  // The user belongs to the society with that role.
  void JoinSociety(DWORD userId, DWORD societyId, BYTE role) {
    Run("UPDATE accounts SET society_id = ?2 WHERE user_id = ?1", userId, societyId);
    Run("UPDATE accounts SET society_role = ?2 WHERE user_id = ?1", userId, role);
  }
  void Run(const char* sql, std::int64_t first, std::int64_t second) {
    const auto lock = service->database.Lock();
    CSqlStatement statement(service->database.Handle(), sql);
    ASSERT_TRUE(statement.Bind(1, first).Bind(2, second).Run()) << sql;
  }
  // The one integer a query with one parameter gives (-1 when no row).
  std::int64_t Count(const char* sql, std::int64_t parameter) {
    const auto lock = service->database.Lock();
    CSqlStatement query(service->database.Handle(), sql);
    return query.Bind(1, parameter).Step() ? query.Integer(0) : -1;
  }

  // A link to the room on which the user has sent his logon.
  std::unique_ptr<RawClient> StartRoomLogon(DWORD userId, const std::u16string& account, bool matchRoom = false) {
    auto link = std::make_unique<RawClient>(matchRoom ? service->matchRoomServer.GetPort() : service->roomServer.GetPort());
    tagRoomLogonUserID logon{};
    logon.dwUserID = userId;
    SET_RECORD_TEXT(logon, szPassword, CMD5::PasswordDigest(u"pw-" + account));
    EXPECT_TRUE(link->SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, Bytes(logon)));
    return link;
  }
  // A link to the room on which the user is logged on.
  std::unique_ptr<RawClient> EnterRoom(DWORD userId, const std::u16string& account, bool matchRoom = false) {
    auto link = StartRoomLogon(userId, account, matchRoom);
    EXPECT_TRUE(link->WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));
    return link;
  }
  // Waits until the room holds that many users.
  bool WaitOnline(DWORD count) {
    return PollUntil([&] { return service->online.load() == count; });
  }
  // A link to the logon server on which the user is logged on.
  std::unique_ptr<RawClient> LogonLink(DWORD userId) {
    auto link = std::make_unique<RawClient>(service->logonServer.GetPort());
    LogOnAs(*link, userId);
    return link;
  }
  void LogOnAs(RawClient& link, DWORD userId) {
    const std::u16string account = service->book.FindByUserId(userId)->account;
    EXPECT_FALSE(LogOnLink(link, account, u"pw-" + account).empty()) << "the logon of user " << userId;
  }
  // Logs the link on as the user a lobby request names as its sender; a
  // request that names none leaves the link as it is.
  void LogOnAsSenderOf(RawClient& link, WORD main, WORD sub, const std::vector<BYTE>& request) {
    if (const auto sender = NamedSenderOf(main, sub, request)) LogOnAs(link, *sender);
  }

  std::unique_ptr<tagRunningService> service;

private:
  std::string m_strFolder;
};

}  // namespace servicerun
