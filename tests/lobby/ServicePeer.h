#pragma once
// A logon server for the user service window: it writes down every request
// and answers each with the replies the test's responder gives for it
// (called on the server's thread). A link idle for 2 s is closed.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"

namespace service {

struct Reply {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

using Responder = std::function<std::vector<Reply>(const tagPeerUnit& request)>;

template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof record);
}

// Reply 900: a DWORD, the silver charged, then the message and its NUL.
inline std::vector<BYTE> Success(SCORE silver, const std::u16string& message) {
  std::vector<BYTE> data(12 + 2 * (message.size() + 1), 0);
  std::memcpy(data.data() + 4, &silver, 8);
  std::memcpy(data.data() + 12, message.data(), 2 * message.size());
  return data;
}

// Reply 901: a DWORD, then the message and its NUL.
inline std::vector<BYTE> Failure(const std::u16string& message) {
  std::vector<BYTE> data(4 + 2 * (message.size() + 1), 0);
  std::memcpy(data.data() + 4, message.data(), 2 * message.size());
  return data;
}

class ServicePeer {
public:
  explicit ServicePeer(Responder responder)
      : m_Responder(std::move(responder)), m_Server([this](CPeerSession& session) { Serve(session); }) {}
  ~ServicePeer() { m_Server.Stop(); }

  std::u16string Address() const {
    const std::string text = "127.0.0.1:" + std::to_string(m_Server.GetPort());
    return std::u16string(text.begin(), text.end());
  }
  std::vector<tagPeerUnit> Requests() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
  }

private:
  void Serve(CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, 2000)) {
      {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(unit);
      }
      for (const Reply& reply : m_Responder(unit))
        session.SendUnit(reply.main, reply.sub, reply.data.data(), reply.data.size());
    }
    session.Close();
  }

  Responder m_Responder;
  std::mutex m_Lock;
  std::vector<tagPeerUnit> m_Requests;
  CLoopbackServer m_Server;
};

}  // namespace service
