// The service under load, on loopback with real sockets, in two shapes:
// 2,000 users in 25 rooms (500 of them in one) with 200 games in play, and
// a crowd of 10,000 users in 4 rooms of 2,500 with 25 games in each room
// and a hall line a second in each room. Stones are relayed between their
// players and logons go on on the logon server while they play. The
// service runs in a child process, so that its memory and threads are its
// own; the scripted clients run here, read by sixteen threads (each an
// epoll set of its share of the links), so that their reading adds little
// to the figures.
//
// The crowds' accounts share a stored hash of the hash's smallest costs, so
// that their figures are those of the links and rooms; a third shape logs a
// few hundred users on with a hash of the service's own costs
// (PasswordHash.cpp), for the logons a second that the hash allows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcessCpuTime.h"
#include "bench/ResidentMemory.h"
#include "platform/quilstone/CMD5.h"
#include "platform/win32/Utf.h"
#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/SeatRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLinkLog.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/PasswordHash.h"
#include "tests/service/HallLine.h"
#include "tests/service/ServiceLogon.h"

namespace {

// How many users in how many rooms, the first room holding bigRoomUsers
// and the others sharing the rest; games are played at the first tables.
struct tagLoadShape {
  int rooms;
  int users;
  int bigRoomUsers;
  int gamesPerRoom;
  // A hall line a second in each room, from a user who does not play.
  bool chat;
  // The accounts' hash has the service's costs, not the smallest.
  bool realHash = false;
};
constexpr tagLoadShape SPREAD{25, 2000, 500, 8, false};
constexpr tagLoadShape CROWD{4, 10000, 2500, 25, true};
constexpr tagLoadShape REAL_HASH{1, 400, 400, 0, false, true};
constexpr int MOST_ROOMS = 32;
constexpr int MOVES_PER_GAME = 60;
// The least time the games and the hall lines run.
constexpr auto CHAT_RUN = std::chrono::seconds(10);
// Between two stones of one game: each player sends about ten a second.
constexpr auto MOVE_PACE = std::chrono::milliseconds(50);
constexpr auto LOGON_RUN = std::chrono::seconds(3);
constexpr int LOGON_CLIENTS = 8;
// Clients that log the crowd on to the rooms, one logon after another each.
constexpr int ENTERERS = 16;
// Logons while the games are played.
constexpr double LOGONS_PER_SECOND = 100;
constexpr int LINK_CAP = 16384;
// Far more descriptors than links.
constexpr rlim_t DESCRIPTORS = 65536;
const std::u16string PASSWORD = u"load-stone";

using Clock = std::chrono::steady_clock;

template <class T>
std::vector<BYTE> Bytes(const T& record) {
  std::vector<BYTE> bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

DWORD UserIdOf(int index) { return CAccountBook::FIRST_USER_ID + DWORD(index); }
std::u16string AccountOf(int index) { return Utf16FromUtf8("load" + std::to_string(index)); }

int RoomOf(const tagLoadShape& shape, int index) {
  return index < shape.bigRoomUsers ? 0 : 1 + (index - shape.bigRoomUsers) % (shape.rooms - 1);
}

std::vector<std::vector<int>> UsersByRoom(const tagLoadShape& shape) {
  std::vector<std::vector<int>> byRoom(std::size_t(shape.rooms));
  for (int i = 0; i < shape.users; ++i) byRoom[std::size_t(RoomOf(shape, i))].push_back(i);
  return byRoom;
}

// The order the crowd comes in: a user of each room in turn, as long as
// the room has users left, so that every room fills at once. With
// ENTERERS a multiple of the rooms, each enterer keeps to one room.
std::vector<int> EntryOrder(const tagLoadShape& shape) {
  const std::vector<std::vector<int>> byRoom = UsersByRoom(shape);
  std::vector<int> order;
  order.reserve(std::size_t(shape.users));
  for (std::size_t k = 0; order.size() < std::size_t(shape.users); ++k)
    for (const std::vector<int>& users : byRoom)
      if (k < users.size()) order.push_back(users[k]);
  return order;
}

// Every account shares one stored hash, made at the hash's smallest costs
// or at the service's.
bool AddAccounts(CServiceDatabase& database, int users, bool realHash) {
  if (sodium_init() < 0) return false;
  const std::string digest = PasswordHash::NormalDigest(CMD5::PasswordDigest(PASSWORD));
  char stored[crypto_pwhash_STRBYTES] = {};
  if (realHash) {
    const std::string made = PasswordHash::Make(CMD5::PasswordDigest(PASSWORD));
    if (made.empty() || made.size() >= sizeof stored) return false;
    made.copy(stored, made.size());
  } else if (crypto_pwhash_str(stored, digest.data(), digest.size(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0) {
    return false;
  }
  const auto lock = database.Lock();
  database.Execute("BEGIN");
  for (int i = 0; i < users; ++i) {
    CSqlStatement insert(database.Handle(),
                         "INSERT INTO accounts (user_id, account, password_hash, nickname, experience) VALUES (?1, ?2, ?3, ?2, 100)");
    if (!insert.Bind(1, std::int64_t(UserIdOf(i))).Bind(2, AccountOf(i)).Bind(3, std::string(stored)).Run()) return false;
  }
  return database.Execute("COMMIT");
}

struct tagServicePorts {
  WORD logon = 0;
  std::array<WORD, MOST_ROOMS> rooms{};
  bool ready = false;
};

// The service's side, in the child: runs until the parent closes its pipe.
void RunService(const tagLoadShape& shape, int portsFd, int stopFd) {
  rlimit descriptors{DESCRIPTORS, DESCRIPTORS};
  setrlimit(RLIMIT_NOFILE, &descriptors);
  tagServicePorts ports;
  CServiceDatabase database;
  std::string failure;
  if (!database.OpenInMemory(failure) || !AddAccounts(database, shape.users, shape.realHash)) {
    [[maybe_unused]] const ssize_t written = write(portsFd, &ports, sizeof ports);
    return;
  }
  CAccountBook book(database);
  // Links the service ends or refuses, on the benchmark's error output.
  CLinkLog linkLog([](const std::string& line) { std::fprintf(stderr, "service: %s\n", line.c_str()); });
  std::list<std::atomic<DWORD>> online;
  std::vector<std::unique_ptr<CGameRoom>> rooms;
  std::vector<std::unique_ptr<CLoopbackServer>> servers;
  for (int r = 0; r < shape.rooms; ++r) {
    rooms.push_back(std::make_unique<CGameRoom>(book, online.emplace_back(0)));
    CGameRoom& room = *rooms.back();
    servers.push_back(std::make_unique<CLoopbackServer>(room, 0, LINK_CAP));
    servers.back()->SetLog(&linkLog, "room " + std::to_string(r));
    ports.rooms[std::size_t(r)] = servers.back()->GetPort();
  }
  CLogonService logon(book, tagPeerRoom{1, ports.rooms[0], u"127.0.0.1", u"load"}, online.front());
  CLoopbackServer logonServer([&logon](CPeerSession& session) { logon.Serve(session, 120000); }, 0, LINK_CAP);
  ports.logon = logonServer.GetPort();
  ports.ready = true;
  [[maybe_unused]] const ssize_t written = write(portsFd, &ports, sizeof ports);
  char end = 0;
  [[maybe_unused]] const ssize_t got = read(stopFd, &end, 1);
  logonServer.Stop();
  for (auto& server : servers) server->Stop();
}

int Connect(WORD port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

bool SendUnit(int fd, WORD main, WORD sub, const std::vector<BYTE>& data = {}) {
  std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + data.size());
  wire::EncodeUnit(bytes.data(), main, sub, data.data(), data.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    at += std::size_t(n);
  }
  return true;
}

constexpr DWORD Key(WORD main, WORD sub) { return DWORD(main) << 16 | sub; }

// One scripted user's room link, read by the reader thread.
struct tagLoadLink {
  int fd = -1;
  int room = 0;
  // The reader thread whose epoll set holds it.
  int reader = 0;
  int game = -1;
  WORD chair = 0;
  std::vector<BYTE> pending;
  std::mutex lock;
  std::condition_variable seen;
  std::map<DWORD, int> counts;
  bool closed = false;

  // Waits until the link has received count units of (main, sub).
  bool WaitSeen(WORD main, WORD sub, int count) {
    std::unique_lock<std::mutex> guard(lock);
    return seen.wait_for(guard, std::chrono::seconds(60), [&]() { return closed || counts[Key(main, sub)] >= count; }) &&
           !closed;
  }
};

// A game between two links, paced by the driver.
struct tagLoadGame {
  tagLoadLink* players[2] = {nullptr, nullptr};
  int moves = 0;
  bool stoneOwed = false;
  Clock::time_point sentAt{};
  Clock::time_point nextAt{};
};

class CLoadClients {
public:
  // As many as the crowd's enterers: a hall line reaches 2,500 links of
  // a room within a few milliseconds, and each receipt costs its reader a
  // read and the acknowledgement the kernel sends for it.
  static constexpr int READERS = 16;

  CLoadClients() {
    for (int& epollFd : m_Epolls) epollFd = epoll_create1(EPOLL_CLOEXEC);
  }
  ~CLoadClients() {
    m_bStopping = true;
    for (std::thread& reader : m_Readers)
      if (reader.joinable()) reader.join();
    for (auto& link : m_Links) close(link->fd);
    for (int epollFd : m_Epolls) close(epollFd);
  }

  void Start() {
    for (int r = 0; r < READERS; ++r) m_Readers[std::size_t(r)] = std::thread([this, r]() { Read(r); });
  }

  tagLoadLink* Add(int fd, int room) {
    std::lock_guard<std::mutex> guard(m_LinksLock);
    tagLoadLink* link = m_Links.emplace_back(std::make_unique<tagLoadLink>()).get();
    link->fd = fd;
    link->room = room;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = link;
    link->reader = int(m_Links.size() % READERS);
    epoll_ctl(m_Epolls[std::size_t(link->reader)], EPOLL_CTL_ADD, fd, &event);
    return link;
  }

  std::vector<tagLoadGame>& Games() { return m_Games; }
  std::mutex& GamesLock() { return m_GamesLock; }
  // Milliseconds from each stone's send to its arrival at the opponent.
  std::vector<double> TakeLatencies() {
    std::lock_guard<std::mutex> guard(m_GamesLock);
    return std::move(m_Latencies);
  }
  // A hall line goes out in the room now.
  void NoteChat(int room) { m_ChatSentAt[std::size_t(room)] = Clock::now().time_since_epoch().count(); }
  // Milliseconds from each hall line's send to its arrival at each member.
  std::vector<double> TakeChatLatencies() {
    std::vector<double> all;
    for (tagChatReceipts& receipts : m_ChatLatencies) {
      std::lock_guard<std::mutex> guard(receipts.lock);
      all.insert(all.end(), receipts.latencies.begin(), receipts.latencies.end());
      receipts.latencies.clear();
    }
    return all;
  }
  int ClosedLinks() const { return m_nClosed; }

private:
  void Read(int reader) {
    epoll_event events[256];
    while (!m_bStopping) {
      const int count = epoll_wait(m_Epolls[std::size_t(reader)], events, 256, 20);
      for (int i = 0; i < count; ++i) Drain(*static_cast<tagLoadLink*>(events[i].data.ptr));
    }
  }

  void Drain(tagLoadLink& link) {
    BYTE chunk[16384];
    for (;;) {
      const ssize_t got = recv(link.fd, chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      if (got == 0) {
        epoll_ctl(m_Epolls[std::size_t(link.reader)], EPOLL_CTL_DEL, link.fd, nullptr);
        ++m_nClosed;
        std::lock_guard<std::mutex> guard(link.lock);
        link.closed = true;
        link.seen.notify_all();
        return;
      }
      link.pending.insert(link.pending.end(), chunk, chunk + got);
      // The set is level-triggered: what comes later wakes the reader again.
      if (std::size_t(got) < sizeof chunk) break;
    }
    std::size_t at = 0;
    std::vector<DWORD>& keys = m_Keys[std::size_t(link.reader)];
    keys.clear();
    while (at + wire::UNIT_HEAD_SIZE <= link.pending.size()) {
      const WORD size = WORD(link.pending[at + 2] | (link.pending[at + 3] << 8));
      if (size < wire::UNIT_HEAD_SIZE || at + size > link.pending.size()) break;
      const WORD main = WORD(link.pending[at + 4] | (link.pending[at + 5] << 8));
      const WORD sub = WORD(link.pending[at + 6] | (link.pending[at + 7] << 8));
      if (main == MDM_GF_GAME_MAIN && sub == SUB_S_PLACE_STONE) OnStone(link);
      if (main == MDM_GR_USER && sub == SUB_GR_USER_CHAT) OnChat(link);
      keys.push_back(Key(main, sub));
      at += size;
    }
    link.pending.erase(link.pending.begin(), link.pending.begin() + long(at));
    if (keys.empty()) return;
    {
      std::lock_guard<std::mutex> guard(link.lock);
      for (const DWORD key : keys) ++link.counts[key];
    }
    link.seen.notify_all();
  }

  // The opponent of the stone's mover received it.
  void OnStone(tagLoadLink& link) {
    if (link.game < 0) return;
    std::lock_guard<std::mutex> guard(m_GamesLock);
    tagLoadGame& game = m_Games[std::size_t(link.game)];
    const bool moverIsBlack = game.moves % 2 == 0;
    if (!game.stoneOwed || game.players[moverIsBlack ? 1 : 0] != &link) return;
    const Clock::time_point now = Clock::now();
    m_Latencies.push_back(std::chrono::duration<double, std::milli>(now - game.sentAt).count());
    game.stoneOwed = false;
    ++game.moves;
    game.nextAt = now + MOVE_PACE;
  }

  void OnChat(const tagLoadLink& link) {
    const Clock::time_point sent{Clock::duration(m_ChatSentAt[std::size_t(link.room)].load())};
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    tagChatReceipts& receipts = m_ChatLatencies[std::size_t(link.reader)];
    std::lock_guard<std::mutex> guard(receipts.lock);
    receipts.latencies.push_back(ms);
  }

  // Each reader's own, so that the readers of one hall line do not queue
  // for one lock.
  struct tagChatReceipts {
    std::mutex lock;
    std::vector<double> latencies;
  };

  static constexpr WORD MDM_GF_GAME_MAIN = 100;
  std::array<int, READERS> m_Epolls{};
  std::atomic<bool> m_bStopping{false};
  std::atomic<int> m_nClosed{0};
  std::array<std::thread, READERS> m_Readers;
  std::mutex m_LinksLock;
  std::list<std::unique_ptr<tagLoadLink>> m_Links;
  std::mutex m_GamesLock;
  std::vector<tagLoadGame> m_Games;
  std::vector<double> m_Latencies;
  std::array<std::atomic<Clock::rep>, MOST_ROOMS> m_ChatSentAt{};
  std::array<tagChatReceipts, READERS> m_ChatLatencies;
  // Each reader's units of the link it drains, counted at once.
  std::array<std::vector<DWORD>, READERS> m_Keys;
};


// Black on even points, White on odd ones: no stone has a neighbour of its
// colour, so no game ends by itself within 98 moves.
std::vector<BYTE> StoneOf(int move) {
  const bool black = move % 2 == 0;
  const int k = move / 2;
  const BYTE x = BYTE(black ? 2 * (k % 8) : 2 * (k % 7) + 1);
  const BYTE y = BYTE(black ? 2 * (k / 8) : 2 * (k / 7) + 1);
  return {x, y, BYTE(black ? 1 : 2), BYTE(move + 1)};
}

struct tagProcessFigures {
  double residentMb = 0;
  int threads = 0;
};

tagProcessFigures FiguresOf(pid_t pid) { return {ResidentMb(pid), ThreadCount(pid)}; }

struct tagLogonRun {
  double perSecond = 0;
  int failed = 0;
  std::vector<double> latencies;
};

// Logons on the logon server from a few clients at once, each a link of
// its own; paced to the given rate in all, or as fast as they go (0).
tagLogonRun RunLogons(WORD port, int users, double rate) {
  std::mutex lock;
  tagLogonRun run;
  int done = 0;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + LOGON_RUN;
  std::vector<std::thread> clients;
  for (int c = 0; c < LOGON_CLIENTS; ++c)
    clients.emplace_back([&, c]() {
      for (int n = 0;; ++n) {
        if (rate > 0) {
          const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>((n * LOGON_CLIENTS + c) / rate));
          std::this_thread::sleep_until(due);
        }
        const Clock::time_point from = Clock::now();
        if (from >= end) break;
        RawClient link(port);
        const bool logged = link.connected && !LogOnLink(link, AccountOf((c * 97 + n) % users), PASSWORD).empty();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        std::lock_guard<std::mutex> guard(lock);
        if (!logged) ++run.failed;
        else ++done, run.latencies.push_back(ms);
      }
    });
  for (auto& client : clients) client.join();
  run.perSecond = done / std::chrono::duration<double>(LOGON_RUN).count();
  return run;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

void RunLoad(benchmark::State& state, const tagLoadShape& shape) {
  int portsPipe[2], stopPipe[2];
  if (pipe(portsPipe) != 0 || pipe(stopPipe) != 0) {
    state.SkipWithError("no pipes");
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(portsPipe[0]);
    close(stopPipe[1]);
    RunService(shape, portsPipe[1], stopPipe[0]);
    _exit(0);
  }
  close(portsPipe[1]);
  close(stopPipe[0]);
  tagServicePorts ports;
  if (read(portsPipe[0], &ports, sizeof ports) != ssize_t(sizeof ports) || !ports.ready) {
    state.SkipWithError("the service did not start");
    close(stopPipe[1]);
    waitpid(child, nullptr, 0);
    return;
  }
  const tagProcessFigures idle = FiguresOf(child);
  for (auto _ : state) {
    CLoadClients clients;
    clients.Start();
    // Everybody logs on to his room, the rooms at once; a logon counts
    // once its finish (after the member list) has come.
    std::vector<tagLoadLink*> links(std::size_t(shape.users), nullptr);
    const std::vector<int> entryOrder = EntryOrder(shape);
    const Clock::time_point logonsFrom = Clock::now();
    const double cpuBeforeLogons = ProcessCpuSeconds(child);
    std::atomic<int> refused{0};
    {
      std::vector<std::thread> enterers;
      for (int e = 0; e < ENTERERS; ++e)
        enterers.emplace_back([&, e]() {
          for (std::size_t at = std::size_t(e); at < entryOrder.size(); at += ENTERERS) {
            const int i = entryOrder[at];
            const int fd = Connect(ports.rooms[std::size_t(RoomOf(shape, i))]);
            if (fd < 0) {
              ++refused;
              continue;
            }
            tagLoadLink* link = clients.Add(fd, RoomOf(shape, i));
            if (!SendUnit(fd, MDM_GR_LOGON, SUB_GR_LOGON_USERID, RoomLogonRequest(UserIdOf(i), PASSWORD)) ||
                !link->WaitSeen(MDM_GR_LOGON, SUB_GR_LOGON_FINISH, 1)) {
              ++refused;
              continue;
            }
            links[std::size_t(i)] = link;
          }
        });
      for (auto& enterer : enterers) enterer.join();
    }
    const double roomLogonSeconds = std::chrono::duration<double>(Clock::now() - logonsFrom).count();
    const double roomLogonCpu = ProcessCpuSeconds(child) - cpuBeforeLogons;
    if (refused != 0) {
      state.SkipWithError(("users not let in: " + std::to_string(refused.load())).c_str());
      break;
    }
    const tagProcessFigures full = FiguresOf(child);
    // The first two users of each room per table play it.
    const std::vector<std::vector<int>> byRoom = UsersByRoom(shape);
    {
      std::lock_guard<std::mutex> guard(clients.GamesLock());
      for (int r = 0; r < shape.rooms; ++r)
        for (WORD t = 0; t < WORD(shape.gamesPerRoom); ++t) {
          tagLoadGame& game = clients.Games().emplace_back();
          for (WORD c = 0; c < 2; ++c) {
            tagLoadLink* link = links[std::size_t(byRoom[std::size_t(r)][std::size_t(2 * t + c)])];
            link->game = int(clients.Games().size() - 1);
            link->chair = c;
            game.players[c] = link;
          }
        }
    }
    CMD_C_UserReady ready{};
    ready.GameRuleInfo = CGameRoom::RoomDefaultRule();
    ready.GameRuleInfo.cbRuleType = 7;
    for (tagLoadGame& game : clients.Games())
      for (WORD c = 0; c < 2; ++c) {
        tagUserSitDown seat{};
        seat.wTableID = WORD((&game - clients.Games().data()) % shape.gamesPerRoom);
        seat.wChairID = c;
        SendUnit(game.players[c]->fd, MDM_GR_USER, SUB_GR_USER_SITDOWN, Bytes(seat));
        SendUnit(game.players[c]->fd, 200, 2, Bytes(ready));
      }
    bool started = true;
    for (tagLoadGame& game : clients.Games())
      for (tagLoadLink* player : game.players) started = player->WaitSeen(100, SUB_S_GAME_START, 1) && started;
    if (!started) {
      state.SkipWithError("a game did not start");
      break;
    }
    // The driver plays every game's next stone when it is due; the logon
    // clients log on meanwhile.
    std::atomic<bool> playing{true};
    std::thread driver([&]() {
      while (playing) {
        {
          std::lock_guard<std::mutex> guard(clients.GamesLock());
          const Clock::time_point now = Clock::now();
          for (tagLoadGame& game : clients.Games()) {
            if (game.stoneOwed || game.moves >= MOVES_PER_GAME || now < game.nextAt) continue;
            game.stoneOwed = true;
            game.sentAt = Clock::now();
            SendUnit(game.players[game.moves % 2]->fd, 100, SUB_C_PLACE_STONE, StoneOf(game.moves));
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    // A user of each room who does not play says a hall line a second;
    // the rooms take turns within the second, as rooms that know nothing
    // of each other would, rather than all at one instant.
    std::thread chatter([&]() {
      const std::vector<BYTE> line = HallLineRequest(std::u16string(20, u'x'));
      const auto turn = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / shape.rooms;
      Clock::time_point due = Clock::now();
      while (shape.chat && playing)
        for (int r = 0; r < shape.rooms && playing; ++r, due += turn) {
          std::this_thread::sleep_until(due);
          clients.NoteChat(r);
          SendUnit(links[std::size_t(byRoom[std::size_t(r)][std::size_t(2 * shape.gamesPerRoom)])]->fd, MDM_GR_USER,
                   SUB_GR_USER_CHAT, line);
        }
    });
    const Clock::time_point playFrom = Clock::now();
    const double cpuBeforePlay = ProcessCpuSeconds(child);
    const tagLogonRun logons = RunLogons(ports.logon, shape.users, LOGONS_PER_SECOND);
    const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
    bool finished = false;
    while (!finished && Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::lock_guard<std::mutex> guard(clients.GamesLock());
      finished = std::all_of(clients.Games().begin(), clients.Games().end(),
                             [](const tagLoadGame& game) { return game.moves >= MOVES_PER_GAME; }) &&
                 (!shape.chat || Clock::now() - playFrom >= CHAT_RUN);
    }
    const tagProcessFigures playingFigures = FiguresOf(child);
    const double playCores = (ProcessCpuSeconds(child) - cpuBeforePlay) /
                             std::chrono::duration<double>(Clock::now() - playFrom).count();
    playing = false;
    driver.join();
    chatter.join();
    const tagLogonRun fastest = RunLogons(ports.logon, shape.users, 0);
    const std::vector<double> latencies = clients.TakeLatencies();
    state.counters["users"] = shape.users;
    state.counters["room_logons_per_s"] = shape.users / roomLogonSeconds;
    // The service's CPU time a room logon, and the cores it used in play:
    // figures that a machine shared with other work changes less.
    state.counters["room_logon_cpu_ms"] = roomLogonCpu * 1000 / shape.users;
    state.counters["play_cores"] = playCores;
    state.counters["logons_per_s"] = logons.perSecond;
    state.counters["logon_p99_ms"] = Percentile(logons.latencies, 0.99);
    state.counters["logons_failed"] = logons.failed + fastest.failed;
    state.counters["most_logons_per_s"] = fastest.perSecond;
    state.counters["stones"] = double(latencies.size());
    state.counters["stone_p50_ms"] = Percentile(latencies, 0.5);
    state.counters["stone_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["stone_max_ms"] = Percentile(latencies, 1.0);
    state.counters["games_finished"] = finished ? 1 : 0;
    if (shape.chat) {
      const std::vector<double> chat = clients.TakeChatLatencies();
      state.counters["chat_arrivals"] = double(chat.size());
      state.counters["chat_p50_ms"] = Percentile(chat, 0.5);
      state.counters["chat_p99_ms"] = Percentile(chat, 0.99);
      state.counters["chat_max_ms"] = Percentile(chat, 1.0);
    }
    state.counters["links_closed"] = clients.ClosedLinks();
    state.counters["service_mb"] = playingFigures.residentMb;
    state.counters["kb_per_user"] = (full.residentMb - idle.residentMb) * 1024 / shape.users;
    state.counters["threads"] = playingFigures.threads;
    state.counters["threads_per_user"] = double(full.threads - idle.threads) / shape.users;
  }
  close(stopPipe[1]);
  waitpid(child, nullptr, 0);
  close(portsPipe[0]);
}
void BM_ServiceUnderLoad(benchmark::State& state) { RunLoad(state, SPREAD); }
BENCHMARK(BM_ServiceUnderLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_TenThousandUsersInFourRooms(benchmark::State& state) { RunLoad(state, CROWD); }
BENCHMARK(BM_TenThousandUsersInFourRooms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_RoomLogonsWithTheServicesHash(benchmark::State& state) { RunLoad(state, REAL_HASH); }
BENCHMARK(BM_RoomLogonsWithTheServicesHash)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
