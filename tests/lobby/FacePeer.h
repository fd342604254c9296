/*
 * Serve reads in short slices on the server's side while the test adds faces, holds answers and
 * reads requests, with m_Lock guarding what they share. Faces must be added before their request
 * is answered, since a user without an entry gets "no face". Pixels depend only on the user id, so
 * a test can work out the expected picture itself.
 */
#pragma once
// A logon server for the custom-face downloads: it writes down the requests
// of each link and answers each (3, 310) request with the face it holds for
// that user (310) or with "no face" (311). Answers can be held back until
// the test releases them.

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/net/NetTestSupport.h"
#include "service/CLoopbackServer.h"

namespace faces {

using Picture = std::array<DWORD, 48 * 48>;

// The arithmetic wraps at 32 bits and the mask clears the top byte. Seed 0 gives 0, 40503, 81006
// and so on, while seed 1 starts at 0x3779B1, so different users get different pictures.
inline Picture Pattern(DWORD seed) {
  Picture pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (seed * 2654435761u + DWORD(i) * 40503u) & 0x00FFFFFF;
  return pixels;
}

inline std::u16string LoopbackAddress(WORD port) {
  const std::string text = "127.0.0.1:" + std::to_string(port);
  // Widening byte by byte is correct here because the text is plain ASCII.
  return std::u16string(text.begin(), text.end());
}

class FacePeer {
public:
  FacePeer() : m_Server([this](CPeerSession& session) { Serve(session); }) {}
  ~FacePeer() {
    // Held answers must be let go first: while requests are pending the idle time doesn't grow, so
    // Serve would not run out by itself.
    Release();
    m_Server.Stop();
  }

  std::u16string Address() const { return LoopbackAddress(m_Server.GetPort()); }
  int Links() const { return m_Server.GetAcceptedCount(); }
  void AddFace(DWORD userID, DWORD customID) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A custom id of 0 means the same as no entry, and a second call for a user replaces the
    // first.
    m_Faces[userID] = customID;
  }
  // Replies wait until Release.
  void Hold() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bHold = true;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bHold = false;
  }
  std::vector<tagPeerUnit> Requests() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
  }

private:
  void Serve(CPeerSession& session) {
    constexpr int kSliceMs = 20;
    constexpr int kIdleMs = 2000;
    std::vector<DWORD> pending;
    int idle = 0;
    while (idle < kIdleMs) {
      tagPeerUnit unit;
      if (session.ReadUnit(unit, kSliceMs)) {
        idle = 0;
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(unit);
        if (unit.head.wMainCmdID == 3 && unit.head.wSubCmdID == 310 && unit.data.size() == 4) {
          DWORD userID = 0;
          std::memcpy(&userID, unit.data.data(), 4);
          pending.push_back(userID);
        }
      } else if (pending.empty()) {
        // Idle time counts only while nothing waits for an answer; 100 empty slices of 20 ms end
        // the link.
        idle += kSliceMs;
      }
      {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Pending requests are kept and reading goes on, so further requests are still recorded
        // during a hold.
        if (m_bHold)
          continue;
      }
      for (DWORD userID : pending)
        Answer(session, userID);
      pending.clear();
    }
    session.Close();
  }

  void Answer(CPeerSession& session, DWORD userID) {
    DWORD customID = 0;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      const auto found = m_Faces.find(userID);
      if (found != m_Faces.end())
        customID = found->second;
    }
    if (customID == 0) {
      session.SendUnit(3, 311, &userID, 4);
      return;
    }
    std::vector<BYTE> reply(9224);
    const Picture pixels = Pattern(userID);
    std::memcpy(reply.data(), &userID, 4);
    std::memcpy(reply.data() + 4, &customID, 4);
    std::memcpy(reply.data() + 8, pixels.data(), sizeof pixels);
    session.SendUnit(3, 310, reply.data(), reply.size());
  }

  std::mutex m_Lock;
  bool m_bHold = false;
  std::map<DWORD, DWORD> m_Faces;
  std::vector<tagPeerUnit> m_Requests;
  // Declared last, so the members Serve uses are built before the server and destroyed after it.
  CLoopbackServer m_Server;
};

}  // namespace faces
