#pragma once
// A logon server on loopback that writes down every request and answers
// each with the units its script gives (or closes the link instead).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"

// The text of a fixed UTF-16 array inside a request.
inline std::u16string FixedTextAt(const std::vector<BYTE>& data, std::size_t offset, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars && offset + 2 * i + 1 < data.size(); ++i) {
    const char16_t c = char16_t(data[offset + 2 * i] | (data[offset + 2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

struct tagScriptedReply {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

class ScriptedLogonServer {
public:
  using Script = std::function<std::vector<tagScriptedReply>(const tagPeerUnit& request)>;

  ScriptedLogonServer()
      : m_Server([this](CPeerSession& session) {
          tagPeerUnit unit;
          while (session.ReadUnit(unit, PEER_IDLE_MS)) {
            std::vector<tagScriptedReply> replies;
            bool close = false;
            {
              std::lock_guard<std::mutex> guard(m_Lock);
              m_Requests.push_back(unit);
              close = m_bCloseInstead;
              if (m_Script) replies = m_Script(unit);
            }
            if (close) {
              session.Close();
              return;
            }
            for (const tagScriptedReply& reply : replies) session.SendUnit(reply.main, reply.sub, reply.data.data(), reply.data.size());
          }
        }) {}

  void SetScript(Script script) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Script = std::move(script);
  }
  // Each request gets this one reply.
  void SetReply(WORD main, WORD sub, std::vector<BYTE> data = {}) {
    SetScript([reply = tagScriptedReply{main, sub, std::move(data)}](const tagPeerUnit&) {
      return std::vector<tagScriptedReply>{reply};
    });
  }
  void SetCloseInstead(bool close) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bCloseInstead = close;
  }
  std::u16string Address() const {
    const std::string text = "127.0.0.1:" + std::to_string(m_Server.GetPort());
    return std::u16string(text.begin(), text.end());
  }
  std::size_t RequestCount() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Requests.size();
  }
  tagPeerUnit Request(std::size_t index) {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Requests.at(index);
  }
  int GetAcceptedCount() const { return m_Server.GetAcceptedCount(); }

  // A text reply: skip zero bytes, then the text and its NUL.
  static std::vector<BYTE> TextAfter(std::size_t skip, const std::u16string& text) {
    std::vector<BYTE> bytes(skip, 0);
    for (char16_t c : text) bytes.insert(bytes.end(), {BYTE(c & 0xFF), BYTE(c >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
  }
  // The address of a port on which nobody listens.
  static std::u16string ClosedAddress() {
    WORD port = 0;
    {
      CLoopbackServer gone([](CPeerSession&) {});
      port = gone.GetPort();
    }
    const std::string text = "127.0.0.1:" + std::to_string(port);
    return std::u16string(text.begin(), text.end());
  }

private:
  std::mutex m_Lock;
  std::vector<tagPeerUnit> m_Requests;
  Script m_Script;
  bool m_bCloseInstead = false;
  CLoopbackServer m_Server;
};
