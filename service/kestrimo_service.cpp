// kestrimo-service: the logon server and the game server of the loopback
// service, for running the client on one machine. The rooms of the game
// server listen on the room port and the ports after it, one each. Its
// state lives in one
// database file in the data folder; codes of password recovery are
// "mailed" into the file "recovery-mail.txt" beside it (mode 0600).
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "lobby/room/GameServerRecords.h"
#include "lobby/room/RoomManageRecords.h"
#include "platform/win32/Utf.h"
#include "service/CAccountBook.h"
#include "service/CServerInfoWeb.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CRoomLectureDesk.h"
#include "service/CRoomMatchDesk.h"
#include "service/CRoomStanding.h"
#include "service/CServiceDatabase.h"
#include "service/DemoOutfit.h"
#include "service/ServiceCommandLine.h"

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

// Appends one mail to the local mailbox file (readable by its owner only).
void DeliverMail(const std::string& mailbox, const std::u16string& email, const std::u16string& account, DWORD code) {
  const int fd = ::open(mailbox.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "kestrimo-service: cannot write %s\n", mailbox.c_str());
    return;
  }
  const std::string line = "To: " + Utf8FromUtf16(email) + "  account " + Utf8FromUtf16(account) +
                           "  verification code " + std::to_string(code) + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  ::close(fd);
  if (written) std::printf("kestrimo-service: a verification code was mailed into %s\n", mailbox.c_str());
  std::fflush(stdout);
}

int Serve(const tagServiceCommand& command) {
  CServiceDatabase database;
  if (!OpenDatabase(database, command.dataFolder)) return 1;
  CAccountBook book(database);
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
  // Each room is listed under the name it keeps.
  auto peerRoom = [&command, &rooms](std::size_t index) {
    CGameRoom& room = *std::next(rooms.begin(), long(index))->room;
    return tagPeerRoom{room.Kind().serverId, WORD(command.roomPort + index), u"127.0.0.1", room.Name()};
  };
  CLogonService logon(book, peerRoom(0), rooms.front().online);
  for (std::size_t i = 1; i < rooms.size(); ++i) logon.AddRoom(peerRoom(i), std::next(rooms.begin(), long(i))->online);
  for (tagRunningRoom& running : rooms) {
    CGameRoom& room = *running.room;
    logon.SetRoomRoster(room.Kind().serverId, [&room]() { return room.PresentAccounts(); });
    logon.AddSocietyFollower([&room](const std::vector<DWORD>& userIds) { room.FollowSocieties(userIds); });
  }
  const std::string mailbox = command.dataFolder + "/recovery-mail.txt";
  logon.SetMailSink([mailbox](const std::u16string& email, const std::u16string& account, DWORD code) {
    DeliverMail(mailbox, email, account, code);
  });
  CLoopbackServer server([&logon](CPeerSession& session) { logon.Serve(session, 120000); }, command.logonPort);
  if (!server.IsListening()) {
    std::fprintf(stderr, "kestrimo-service: cannot listen on 127.0.0.1:%u\n", command.logonPort);
    return 1;
  }
  std::printf("logon server on 127.0.0.1:%u\n", server.GetPort());
  WORD port = command.roomPort;
  for (tagRunningRoom& running : rooms) {
    CGameRoom& room = *running.room;
    running.server = std::make_unique<CLoopbackServer>([&room](CPeerSession& session) { room.Serve(session, 300000); }, port);
    if (!running.server->IsListening()) {
      std::fprintf(stderr, "kestrimo-service: cannot listen on 127.0.0.1:%u\n", port);
      return 1;
    }
    std::printf("game server room %u on 127.0.0.1:%u\n", room.Kind().serverId, port);
    ++port;
  }
  const CServerInfoWeb web(command.webPort,
                           CServerInfoWeb::ServerInfoText(command.logonPort, command.roomPort, unsigned(rooms.size())));
  if (!web.IsListening()) {
    std::fprintf(stderr, "kestrimo-service: cannot listen on 127.0.0.1:%u\n", command.webPort);
    return 1;
  }
  std::printf("server information on http://127.0.0.1:%u%s\n", web.GetPort(), CServerInfoWeb::SERVER_INFO_PATH);
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  while (!g_stop) pause();
  // Games that the stop interrupts are nobody's win.
  for (tagRunningRoom& running : rooms) {
    running.room->EndAllGames();
    running.server->Stop();
  }
  server.Stop();
  return 0;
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
