/*
 * Runs a small peer that notes each request before it answers, so a test can compare what was
 * asked with what the store received. The answers are built with the same record makers as the
 * tests use.
 */
#pragma once
// A logon server for the game-list tests: it writes down the requests of
// each link and answers the list, server and count requests of main 2 with
// one type (1), one kind (1) and one server (7).

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tests/lobby/GameListRecordsFor.h"
#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"

namespace gamelist {

// Writes the count with its low byte first, then the entries. A declared count of 0 or more
// replaces the true one: one entry with declared 2 gives 02 00 and a single six-byte record, a
// reply that is too short for its own head.
inline std::vector<BYTE> CountReply(std::vector<std::pair<WORD, DWORD>> entries, int declared = -1) {
  std::vector<BYTE> bytes;
  const WORD count = declared < 0 ? WORD(entries.size()) : WORD(declared);
  bytes.push_back(BYTE(count));
  bytes.push_back(BYTE(count >> 8));
  for (const auto& [id, online] : entries) {
    const tagOnLineCountInfo info{id, online};
    const auto record = Bytes(info);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

inline std::u16string LoopbackAddress(WORD port) {
  const std::string text = "127.0.0.1:" + std::to_string(port);
  return std::u16string(text.begin(), text.end());
}

class ListPeer {
public:
  explicit ListPeer(WORD port = 0)
      : m_Server([this](CPeerSession& session) { Serve(session); }, port) {}

  std::u16string Address() const { return LoopbackAddress(m_Server.GetPort()); }
  WORD Port() const { return m_Server.GetPort(); }
  int Links() const { return m_Server.GetAcceptedCount(); }
  // Returns a copy made under the lock, so the caller can read it while the sessions go on adding.
  std::vector<tagPeerUnit> Requests() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
  }
  // Atomic because a test changes it while a session may be answering.
  std::atomic<DWORD> m_Online{12};

private:
  void Serve(CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      {
        // Held for the note alone and let go before the answer is sent, so a slow link does not
        // block Requests.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(unit);
      }
      const WORD sub = unit.head.wSubCmdID;
      if (unit.head.wMainCmdID != 2) continue;
      if (sub == 1) {
        SendList(session);
      } else if (sub == 2) {
        // Sends the asked ids back as the finished ones, which leaves the client with no kind in
        // flight.
        session.SendUnit(2, 201, unit.data.data(), unit.data.size());
      } else if (sub == 3) {
        const std::vector<BYTE> kinds = CountReply({{1, m_Online.load()}});
        session.SendUnit(2, 300, kinds.data(), kinds.size());
        const std::vector<BYTE> servers = CountReply({{7, m_Online.load()}});
        session.SendUnit(2, 301, servers.data(), servers.size());
      }
    }
    session.Close();
  }
  void SendList(CPeerSession& session) {
    // Parents come before children, because the store parks a record whose parent it does not have
    // yet.
    const auto type = Bytes(Type(1));
    const auto kind = Bytes(Kind(1, 1, 0, 3));
    const auto server = Bytes(Server(7, 1, 3));
    session.SendUnit(2, 100, type.data(), type.size());
    session.SendUnit(2, 101, kind.data(), kind.size());
    session.SendUnit(2, 104, server.data(), server.size());
    session.SendUnit(2, 200);
  }

  std::mutex m_Lock;
  std::vector<tagPeerUnit> m_Requests;
  // Declared last, so it is made after the members that Serve uses and destroyed before them.
  CLoopbackServer m_Server;
};

}  // namespace gamelist
