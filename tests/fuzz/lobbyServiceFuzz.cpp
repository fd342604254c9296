// Feeds arbitrary requests to the lobby services of the logon server, one
// after another on one link: each request is {area, sub, size, data}. No
// request may crash a handler (the rank list, the store, societies, game
// records, user services, faces, matches on the logon server and in the
// room, lectures), and no sequence may leave an account with a negative
// balance, a package entry with none of its prop, a society
// without its chief or with a negative fund, a member of a society that is
// gone, or an institute held or challenged by one.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CFaceService.h"
#include "service/CMatchService.h"
#include "service/CPeerSession.h"
#include "service/CRankService.h"
#include "service/CRecordService.h"
#include "service/CRoomLectureDesk.h"
#include "service/CRoomMatchDesk.h"
#include "service/CRoomStanding.h"
#include "service/CServiceDatabase.h"
#include "service/CSocietyService.h"
#include "service/CSessionTickets.h"
#include "service/CSqlStatement.h"
#include "service/CStoreService.h"
#include "service/CUserService.h"
#include "service/DemoOutfit.h"

namespace {

struct tagLobby {
  tagLobby() {
    for (const char16_t* name : {u"fuzz", u"fuzz2"}) {
      const DWORD id = book.SetAccount(name, u"pw-fuzz", name)->userId;
      // The room's desks act for an administrator who manages matches and lectures.
      roomUser.userId = id;
      CRoomStanding(book.Database()).SetMaster(id, CRoomMatchDesk::MANAGER_ORDER, 0);
      const auto lock = book.Database().Lock();
      CSqlStatement(book.Database().Handle(), "UPDATE accounts SET ingots = 40, silver = 4000 WHERE user_id = ?1")
          .Bind(1, std::int64_t(id))
          .Run();
    }
    // The demo's societies are there from the start, as in the service.
    DemoOutfit::Equip(book.Database(), roomUser.userId);
  }
  CAccountBook book;
  CRankService ranks{book.Database()};
  CStoreService store{book.Database()};
  CSocietyService societies{book.Database()};
  CRecordService records{book.Database()};
  CSessionTickets tickets{book.Database()};
  CUserService users{book, tickets};
  CFaceService faces{book.Database()};
  CMatchService matches{book.Database()};
  CRoomMatchDesk roomMatches{book.Database(), u"房间"};
  CRoomLectureDesk lectures{book.Database()};
  tagServiceAccount roomUser;
};

bool Handle(tagLobby& lobby, CPeerSession& session, BYTE area, WORD sub, const std::vector<BYTE>& data) {
  switch (area % 9) {
    case 0: return lobby.ranks.Handle(session, sub, data);
    case 1: return lobby.store.Handle(session, sub, data);
    case 2: return lobby.societies.Handle(session, WORD(sub + 400), data);
    case 3: return lobby.records.Handle(session, sub, data);
    case 4: return lobby.users.Handle(session, sub, data);
    case 5: return lobby.faces.Handle(session, WORD(sub + 100), data);
    case 6: return lobby.matches.Handle(session, WORD(sub + 211), data);
    case 7: return lobby.roomMatches.Handle(session, lobby.roomUser, WORD(sub + 200), data);
    default: return lobby.lectures.Handle(session, lobby.roomUser, WORD(sub + 400), data);
  }
}

bool BalancesHold(tagLobby& lobby) {
  const auto lock = lobby.book.Database().Lock();
  CSqlStatement bad(lobby.book.Database().Handle(),
                    "SELECT (SELECT COUNT(*) FROM accounts WHERE ingots < 0 OR silver < 0)"
                    " + (SELECT COUNT(*) FROM packages WHERE count <= 0)"
                    " + (SELECT COUNT(*) FROM societies s WHERE NOT EXISTS (SELECT 1 FROM accounts a"
                    "    WHERE a.user_id = s.chief_id AND a.society_id = s.society_id AND a.society_role = 5))"
                    " + (SELECT COUNT(*) FROM accounts a WHERE a.society_id <> 0"
                    "    AND NOT EXISTS (SELECT 1 FROM societies s WHERE s.society_id = a.society_id))"
                    " + (SELECT COUNT(*) FROM societies WHERE fund < 0)"
                    " + (SELECT COUNT(*) FROM institutes i WHERE i.resident_id <> 0"
                    "    AND NOT EXISTS (SELECT 1 FROM societies s WHERE s.society_id = i.resident_id))"
                    " + (SELECT COUNT(*) FROM institute_applications a WHERE a.outcome = 0"
                    "    AND NOT EXISTS (SELECT 1 FROM societies s WHERE s.society_id = a.society_id))");
  return bad.Step() && bad.Integer(0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tagLobby lobby;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  // The client's end reads the replies away until the service's end closes.
  std::thread client([fd = ends[1]]() {
    char sink[4096];
    while (recv(fd, sink, sizeof sink, 0) > 0) {
    }
    close(fd);
  });
  {
    const std::atomic<bool> stopping{false};
    CPeerSession session(ends[0], stopping);
    for (std::size_t at = 0; at + 4 <= size;) {
      const BYTE area = data[at];
      // Subs near the services' own, so that most requests reach a handler
      // (societies and lectures take 400 more: 500 to 575; faces 100 more:
      // 200 to 303; matches 211 more: 311 to 386; the room's matches 200
      // more: 300 to 375).
      const WORD sub = WORD(data[at + 1] % 2 == 0 ? 100 + data[at + 2] % 76 : 200 + data[at + 2] % 4);
      const std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
      const std::vector<BYTE> request(data + at + 4, data + at + 4 + length);
      at += 4 + length;
      if (!Handle(lobby, session, area, sub, request)) break;
    }
  }
  client.join();
  if (!BalancesHold(lobby)) std::abort();
  return 0;
}
