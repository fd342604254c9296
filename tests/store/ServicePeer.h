/*
 * Runs a loopback server whose handler loops over a session's requests, records them and sends
 * back scripted replies. A test queues answers with Answer before the client asks, then reads what
 * arrived with Requests or Count. The handler and the test share the answer queues and the request
 * log, so both take m_Lock to touch them. A request with nothing queued is recorded and left
 * without a reply.
 */
#pragma once
// A scripted logon server on loopback for a service's main command: each
// request is answered by its main and sub-command with the replies queued
// for it (once each, in order, under the request's main; the service's main
// unless given); every request of any main is kept.

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/lobby/ListPeer.h"
#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"

namespace store {

struct tagServiceReply {
  WORD sub;
  std::vector<BYTE> data;
};

struct tagServiceRequest {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

class ServicePeer {
public:
  explicit ServicePeer(WORD main) : m_wMain(main), m_Server([this](CPeerSession& session) { Serve(session); }) {}

  std::u16string Address() const { return gamelist::LoopbackAddress(m_Server.GetPort()); }
  int Links() const { return m_Server.GetAcceptedCount(); }

  void Answer(WORD requestSub, std::vector<tagServiceReply> replies) { Answer(m_wMain, requestSub, std::move(replies)); }
  void Answer(WORD requestMain, WORD requestSub, std::vector<tagServiceReply> replies) {
    std::lock_guard lock(m_Lock);
    m_Answers[Command(requestMain, requestSub)].push_back(std::move(replies));
  }
  std::vector<tagServiceRequest> Requests() {
    std::lock_guard lock(m_Lock);
    return m_Requests;
  }
  std::vector<tagServiceRequest> Requests(WORD sub) { return Requests(m_wMain, sub); }
  std::vector<tagServiceRequest> Requests(WORD main, WORD sub) {
    std::vector<tagServiceRequest> found;
    // Requests() returns a copy made under the lock, so the loop needs no lock of its own and can
    // move records out without touching the log.
    for (tagServiceRequest& request : Requests())
      if (request.main == main && request.sub == sub)
        found.push_back(std::move(request));
    return found;
  }
  std::size_t Count(WORD sub) { return Requests(sub).size(); }

private:
  // The main command fills the low word and the sub-command the high one: main 3 with sub 7 gives
  // 0x00070003.
  static DWORD Command(WORD main, WORD sub) { return DWORD(main) | (DWORD(sub) << 16); }

  void Serve(CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, PEER_IDLE_MS)) {
      std::vector<tagServiceReply> replies;
      {
        // The request is logged before its reply goes out, so a test that has seen the reply also
        // finds the request. The lock ends before sending, so a slow link does not hold up the
        // test.
        std::lock_guard lock(m_Lock);
        m_Requests.push_back({unit.head.wMainCmdID, unit.head.wSubCmdID, unit.data});
        auto found = m_Answers.find(Command(unit.head.wMainCmdID, unit.head.wSubCmdID));
        if (found != m_Answers.end() && !found->second.empty()) {
          replies = std::move(found->second.front());
          found->second.pop_front();
        }
      }
      for (const tagServiceReply& reply : replies)
        session.SendUnit(unit.head.wMainCmdID, reply.sub, reply.data.data(), reply.data.size());
    }
    session.Close();
  }

  const WORD m_wMain;
  std::mutex m_Lock;
  std::map<DWORD, std::deque<std::vector<tagServiceReply>>> m_Answers;
  std::vector<tagServiceRequest> m_Requests;
  // Must stay the last member: its handler uses the ones above, which are then built before it and
  // destroyed after it.
  CLoopbackServer m_Server;
};

template <class T>
std::vector<BYTE> RecordBytes(const T& record) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof record);
}

template <class T>
T RecordOf(const std::vector<BYTE>& bytes) {
  T record{};
  // Short input leaves the rest of the record zero and extra bytes are dropped, so check the size
  // separately where it matters.
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

}  // namespace store
