// kestrimo-service: the logon server and the game server of the loopback
// service, for running the client on one machine. The rooms of the game
// server listen on the room port and the ports after it, one each (port 0:
// each a free one); every listener prints the port it got. Its state lives
// in one database file in the data folder; codes of password recovery are
// "mailed" into the file "recovery-mail.txt" beside it (RecoveryMailbox.h).
// The setting KESTRIMO_SERVICE_CLOCK names a file that steps the rooms' clock
// (service/RoomClock.h).
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Utf.h"
#include "protocol/GameServerRecords.h"
#include "protocol/LogonRecords.h"
#include "protocol/RoomManageRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLinkLog.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CRoomLectureDesk.h"
#include "service/CRoomMatchDesk.h"
#include "service/CRoomStanding.h"
#include "service/CServerInfoWeb.h"
#include "service/CServiceDatabase.h"
#include "service/DemoOutfit.h"
#include "service/LinkRefusal.h"
#include "service/RecoveryMailbox.h"
#include "service/RoomClock.h"
#include "service/ServiceCommandLine.h"
#include "service/site/CServiceSite.h"
#include "service/site/CSiteData.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

// An administrator of the demo holds every master right.
constexpr DWORD ALL_MASTER_RIGHTS = MASTER_RIGHT_KICK | MASTER_RIGHT_ADDRESS | MASTER_RIGHT_DISMISS |
                                    MASTER_RIGHT_USER_RIGHT | MASTER_RIGHT_ISSUE_MESSAGE | MASTER_RIGHT_ROOM_OPTIONS;

bool OpenDatabase(CServiceDatabase& database, const std::string& folder) {
  std::string failure;
  if (database.OpenFolder(folder, failure)) return true;
  std::fprintf(stderr, "kestrimo-service: %s\n", failure.c_str());
  return false;
}

int AddAccount(const tagServiceCommand& command) {
  CServiceDatabase database;
  if (!OpenDatabase(database, command.dataFolder)) return 1;
  std::string password;
  if (!std::getline(std::cin, password) || password.empty()) {
    std::fprintf(stderr, "kestrimo-service: no password on standard input\n");
    return 2;
  }
  CAccountBook book(database);
  const auto entry = book.SetAccount(Utf16FromUtf8(command.account), Utf16FromUtf8(password), Utf16FromUtf8(command.nickname));
  if (!entry || !DemoOutfit::Equip(database, entry->userId)) {
    std::fprintf(stderr, "kestrimo-service: cannot save the account %s\n", command.account.c_str());
    return 1;
  }
  std::printf("account %s has user id %u\n", command.account.c_str(), entry->userId);
  return 0;
}

int GrantMaster(const tagServiceCommand& command) {
  CServiceDatabase database;
  if (!OpenDatabase(database, command.dataFolder)) return 1;
  CRoomStanding standing(database);
  const auto userId = standing.UserIdOf(Utf16FromUtf8(command.account));
  if (!userId || !standing.SetMaster(*userId, command.masterOrder, command.masterOrder != 0 ? ALL_MASTER_RIGHTS : 0)) {
    std::fprintf(stderr, "kestrimo-service: no account %s to change\n", command.account.c_str());
    return 1;
  }
  std::printf("account %s has master order %u\n", command.account.c_str(), unsigned(command.masterOrder));
  return 0;
}

// Puts one mail into the local mailbox file (RecoveryMailbox.h).
void DeliverMail(const std::string& mailbox, const std::u16string& email, const std::u16string& account, DWORD code) {
  const std::string line = "To: " + Utf8FromUtf16(email) + "  account " + Utf8FromUtf16(account) +
                           "  verification code " + std::to_string(code);
  if (!RecoveryMailbox::Append(mailbox, line)) {
    std::fprintf(stderr, "kestrimo-service: cannot write %s\n", mailbox.c_str());
    return;
  }
  std::printf("kestrimo-service: a verification code was mailed into %s\n", mailbox.c_str());
  std::fflush(stdout);
}

// How long a room link may stay silent while its user sits at or watches a
// table (his client's keep-alive comes every 180 s); the environment's
// KESTRIMO_ROOM_SILENCE_MS shortens it for trials of the guard.
int RoomSilenceMs() {
  constexpr int SILENCE_MS = 300000;
  const char* setting = std::getenv("KESTRIMO_ROOM_SILENCE_MS");
  const int ms = setting != nullptr ? std::atoi(setting) : 0;
  return ms > 0 ? ms : SILENCE_MS;
}

// Every server may hold its cap of links, each one descriptor.
void AllowDescriptorsForLinks(std::size_t servers) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = rlim_t(servers * CLoopbackServer::DEFAULT_LINK_CAP + 64);
  if (limit.rlim_cur >= wanted) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

int Serve(const tagServiceCommand& command) {
  CServiceDatabase database;
  if (!OpenDatabase(database, command.dataFolder)) return 1;
  if (const char* stepFile = std::getenv("KESTRIMO_SERVICE_CLOCK")) SetRoomClockStepFile(stepFile);
  // The log outlives every server and the accounts that write to it.
  CLinkLog linkLog([](const std::string& line) { std::fprintf(stderr, "kestrimo-service: %s\n", line.c_str()); });
  CAccountBook book(database);
  book.SetLog(&linkLog);
  // One room on each port from the room port on.
  struct tagRunningRoom {
    std::atomic<DWORD> online{0};
    std::unique_ptr<CGameRoom> room;
    // The lobby services that travel on the room's connection.
    std::unique_ptr<CRoomMatchDesk> matches;
    std::unique_ptr<CRoomLectureDesk> lectures;
    std::unique_ptr<CLoopbackServer> server;
  };
  // The board outlives the rooms that look at it.
  CSystemBoard board;
  std::list<tagRunningRoom> rooms;
  for (const tagRoomKind& kind : RoomKinds::ALL) {
    tagRunningRoom& running = rooms.emplace_back();
    running.room = std::make_unique<CGameRoom>(book, running.online, kind);
    running.room->SetSystemBoard(&board);
    running.matches = std::make_unique<CRoomMatchDesk>(database, running.room->Name());
    running.lectures = std::make_unique<CRoomLectureDesk>(database);
    running.room->SetServiceHandler(MDM_GR_MATCH, std::bind_front(&CRoomMatchDesk::Handle, running.matches.get()));
    running.room->SetHostedMatchSource(std::bind_front(&CRoomMatchDesk::HostedMatch, running.matches.get()));
    running.room->SetServiceHandler(MDM_GR_LECTURE, std::bind_front(&CRoomLectureDesk::Handle, running.lectures.get()));
  }
  AllowDescriptorsForLinks(1 + rooms.size());
  // The rooms listen first, so that the logon server lists the ports they
  // got: the room port and the ports after it, or each a free one (0).
  const int roomSilenceMs = RoomSilenceMs();
  std::vector<WORD> roomPorts;
  for (tagRunningRoom& running : rooms) {
    CGameRoom& room = *running.room;
    const WORD port = command.roomPort == 0 ? WORD(0) : WORD(command.roomPort + roomPorts.size());
    room.SetSilence(roomSilenceMs);
    running.server = std::make_unique<CLoopbackServer>(room, port);
    running.server->SetLog(&linkLog, "room " + std::to_string(room.Kind().serverId));
    running.server->SetRefusal(LinkRefusalUnit(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE));
    if (!running.server->IsListening()) {
      std::fprintf(stderr, "kestrimo-service: cannot listen on 127.0.0.1:%u\n", port);
      return 1;
    }
    roomPorts.push_back(running.server->GetPort());
  }
  // Each room is listed under the name it keeps.
  auto peerRoom = [&roomPorts, &rooms](std::size_t index) {
    CGameRoom& room = *std::next(rooms.begin(), long(index))->room;
    return tagPeerRoom{room.Kind().serverId, roomPorts[index], u"127.0.0.1", room.Name()};
  };
  CLogonService logon(book, peerRoom(0), rooms.front().online);
  logon.SetLog(&linkLog);
  for (std::size_t i = 1; i < rooms.size(); ++i) logon.AddRoom(peerRoom(i), std::next(rooms.begin(), long(i))->online);
  for (tagRunningRoom& running : rooms) {
    CGameRoom& room = *running.room;
    logon.SetRoomRoster(room.Kind().serverId, [&room]() { return room.PresentAccounts(); });
    logon.AddAccountFollower([&room](const std::vector<DWORD>& userIds) { room.FollowAccounts(userIds); });
  }
  const std::string mailbox = command.dataFolder + "/recovery-mail.txt";
  logon.SetMailSink([mailbox](const std::u16string& email, const std::u16string& account, DWORD code) {
    DeliverMail(mailbox, email, account, code);
  });
  CLoopbackServer server([&logon](CPeerSession& session) { logon.Serve(session, 120000); }, command.logonPort);
  server.SetLog(&linkLog, "logon server");
  server.SetRefusal(LinkRefusalUnit(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE));
  if (!server.IsListening()) {
    std::fprintf(stderr, "kestrimo-service: cannot listen on 127.0.0.1:%u\n", command.logonPort);
    return 1;
  }
  std::printf("logon server on 127.0.0.1:%u\n", server.GetPort());
  for (std::size_t i = 0; i < rooms.size(); ++i)
    std::printf("game server room %u on 127.0.0.1:%u\n", peerRoom(i).wServerID, roomPorts[i]);
  CSiteData siteData(book, board);
  siteData.SetOnlineUsers([&logon] { return logon.OnlineUserIds(); });
  for (tagRunningRoom& running : rooms)
    siteData.AddRoom(running.room->Kind().serverId, [&room = *running.room] { return room.Name(); }, running.online,
                     [&room = *running.room] { return room.PresentAccounts(); });
  const CServiceSite site(siteData);
  const CServerInfoWeb web(command.webPort, CServerInfoWeb::ServerInfoText(server.GetPort(), roomPorts), &site);
  if (!web.IsListening()) {
    std::fprintf(stderr, "kestrimo-service: cannot listen on 127.0.0.1:%u\n", command.webPort);
    return 1;
  }
  std::printf("server information on http://127.0.0.1:%u%s\n", web.GetPort(), CServerInfoWeb::SERVER_INFO_PATH);
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  // A damaged database stops the service (its reason is on standard error).
  while (!g_stop && !database.IsDamaged()) ::usleep(200 * 1000);
  // Games that the stop interrupts are nobody's win.
  for (tagRunningRoom& running : rooms) {
    running.room->EndAllGames();
    running.server->Stop();
  }
  server.Stop();
  return database.IsDamaged() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  tagServiceCommand command;
  std::string message;
  if (!ParseServiceCommand(arguments, command, message)) {
    std::fprintf(stderr, "kestrimo-service: %s\n%s", message.c_str(), ServiceUsage());
    return 2;
  }
  switch (command.kind) {
    case tagServiceCommand::Kind::AddAccount: return AddAccount(command);
    case tagServiceCommand::Kind::GrantMaster: return GrantMaster(command);
    default: return Serve(command);
  }
}
