/*
 * Listens on a loopback port and plays back queued replies to society requests, recording each
 * request with its data and link number. A test queues replies with Answer, lets the client act,
 * then reads Requests or Count. Serving runs apart from the test, so one lock guards the answers
 * and the record, and readers get copies.
 */
#pragma once
// A scripted logon server for the society window (main 4): it keeps every
// request and answers a request's sub-command with the replies queued for
// it, once each, in order.

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/SocietyRecords.h"
#include "service/CLoopbackServer.h"
#include "tests/net/NetTestSupport.h"

namespace society {

struct tagReply {
  WORD sub;
  std::vector<BYTE> data;
};

struct tagRequest {
  WORD sub;
  std::vector<BYTE> data;
  int link;
};

// Copies the memory of a record as it stands, so T must hold no pointers. An array gives all its
// elements in a row.
template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof record);
}

class SocietyPeer {
public:
  SocietyPeer() : m_Server([this](CPeerSession& session) { Serve(session); }) {}

  std::u16string Address() const {
    const std::string text = "127.0.0.1:" + std::to_string(m_Server.GetPort());
    return std::u16string(text.begin(), text.end());
  }
  void Answer(WORD requestSub, std::vector<tagReply> replies) {
    std::lock_guard lock(m_Lock);
    m_Answers[requestSub].push_back(std::move(replies));
  }
  std::vector<tagRequest> Requests() {
    std::lock_guard lock(m_Lock);
    return m_Requests;
  }
  std::vector<tagRequest> Requests(WORD sub) {
    std::vector<tagRequest> found;
    for (const tagRequest& request : Requests())
      if (request.sub == sub) found.push_back(request);
    return found;
  }
  std::size_t Count(WORD sub) { return Requests(sub).size(); }
  int Links() const { return m_Server.GetAcceptedCount(); }

private:
  void Serve(CPeerSession& session) {
    const int link = m_Server.GetAcceptedCount();
    tagPeerUnit unit;
    while (session.ReadUnit(unit, PEER_IDLE_MS)) {
      std::vector<tagReply> replies;
      {
        std::lock_guard lock(m_Lock);
        if (unit.head.wMainCmdID != MDM_GP_SOCIETY) continue;
        // Recorded before the reply goes out, so a client that has its answer also finds its
        // request counted. A request without a queued answer is recorded and left unanswered.
        m_Requests.push_back({unit.head.wSubCmdID, unit.data, link});
        auto found = m_Answers.find(unit.head.wSubCmdID);
        if (found != m_Answers.end() && !found->second.empty()) {
          replies = std::move(found->second.front());
          found->second.pop_front();
        }
      }
      for (const tagReply& reply : replies)
        session.SendUnit(MDM_GP_SOCIETY, reply.sub, reply.data.data(), reply.data.size());
    }
    session.Close();
  }

  std::mutex m_Lock;
  std::map<WORD, std::deque<std::vector<tagReply>>> m_Answers;
  std::vector<tagRequest> m_Requests;
  // Declared last: the lock and the lists exist before a session can start, and the server is
  // destroyed before them.
  CLoopbackServer m_Server;
};

}  // namespace society
