#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/netharbor/WireFormat.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"

namespace {

constexpr int WAIT_MS = 30000;

// A blocking client socket with time-bounded reads.
class RawClient {
public:
  explicit RawClient(WORD port) {
    m_nFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected = connect(m_nFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(m_nFd); }
  bool Send(const std::vector<BYTE>& bytes) { return send(m_nFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
  bool SendUnit(WORD main, WORD sub, const std::vector<BYTE>& data = {}) {
    std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + data.size());
    wire::EncodeUnit(bytes.data(), main, sub, data.data(), data.size());
    return Send(bytes);
  }
  // Reads until the head of a unit (main, sub) arrived; false on close or time-out.
  bool WaitUnit(WORD main, WORD sub) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    for (;;) {
      for (std::size_t at = 0; at + wire::UNIT_HEAD_SIZE <= m_Bytes.size();) {
        const WORD size = WORD(m_Bytes[at + 2] | (m_Bytes[at + 3] << 8));
        if (size < wire::UNIT_HEAD_SIZE || at + size > m_Bytes.size()) break;
        const WORD m = WORD(m_Bytes[at + 4] | (m_Bytes[at + 5] << 8)), s = WORD(m_Bytes[at + 6] | (m_Bytes[at + 7] << 8));
        m_Bytes.erase(m_Bytes.begin(), m_Bytes.begin() + long(at + size));
        if (m == main && s == sub) return true;
        at = 0;
      }
      if (!ReadSome(deadline)) return false;
    }
  }
  // True when the server closed the link within the wait.
  bool WaitClosed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (ReadSome(deadline)) m_Bytes.clear();
    return m_bClosed;
  }
  bool connected = false;

private:
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{m_nFd, POLLIN, 0};
    if (poll(&pfd, 1, int(left.count())) <= 0) return false;
    BYTE chunk[4096];
    const ssize_t got = recv(m_nFd, chunk, sizeof chunk, 0);
    if (got <= 0) {
      m_bClosed = true;
      return false;
    }
    m_Bytes.insert(m_Bytes.end(), chunk, chunk + got);
    return true;
  }
  int m_nFd = -1;
  bool m_bClosed = false;
  std::vector<BYTE> m_Bytes;
};

const std::vector<BYTE> kVersion = {0x00, 0x25, 0x00, 0x01, 3};

class ServiceLinkTest : public ::testing::Test {
protected:
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
};

}  // namespace

TEST_F(ServiceLinkTest, AHostileClientLosesItsLinkAndNobodyElseDoes) {
  CLoopbackServer server([this](CPeerSession& session) { service.Serve(session, WAIT_MS); });
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  std::vector<BYTE> flood;
  for (int i = 0; i < CPeerSession::DEFAULT_UNITS_PER_SECOND + 50; ++i) {
    std::vector<BYTE> unit(wire::UNIT_HEAD_SIZE);
    wire::EncodeUnit(unit.data(), 99, 1, nullptr, 0);
    flood.insert(flood.end(), unit.begin(), unit.end());
  }
  std::vector<BYTE> shortLogon(wire::UNIT_HEAD_SIZE + 10);
  wire::EncodeUnit(shortLogon.data(), 1, 2, std::vector<BYTE>(10).data(), 10);
  const Case cases[] = {
      {"a bad version in the head", {2, 0, 8, 0, 1, 0, 4, 0}},
      {"a size below the head", {1, 0, 4, 0, 1, 0, 4, 0}},
      {"a logon of the wrong size", shortLogon},
      {"too many units in a second", flood},
  };
  RawClient bystander(server.GetPort());
  ASSERT_TRUE(bystander.connected);
  for (const Case& c : cases) {
    RawClient hostile(server.GetPort());
    ASSERT_TRUE(hostile.connected) << c.name;
    ASSERT_TRUE(hostile.Send(c.bytes)) << c.name;
    hostile.SendUnit(1, 4, kVersion);
    EXPECT_TRUE(hostile.WaitClosed()) << c.name;
    ASSERT_TRUE(bystander.SendUnit(1, 4, kVersion)) << c.name;
    EXPECT_TRUE(bystander.WaitUnit(1, 103)) << c.name;
  }
}

TEST_F(ServiceLinkTest, AnAddressHoldsAtMostItsShareOfLinks) {
  constexpr int LIMIT = 3;
  CLoopbackServer server([this](CPeerSession& session) { service.Serve(session, WAIT_MS); }, 0, LIMIT);
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < LIMIT; ++i) {
    clients.push_back(std::make_unique<RawClient>(server.GetPort()));
    ASSERT_TRUE(clients.back()->SendUnit(1, 4, kVersion));
    ASSERT_TRUE(clients.back()->WaitUnit(1, 103)) << i;
  }
  RawClient extra(server.GetPort());
  EXPECT_TRUE(extra.WaitClosed());
  EXPECT_EQ(server.GetRefusedCount(), 1);
  // A link that ends frees its place.
  clients.pop_back();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
  bool served = false;
  while (!served && std::chrono::steady_clock::now() < deadline) {
    RawClient next(server.GetPort());
    served = next.SendUnit(1, 4, kVersion) && next.WaitUnit(1, 103);
  }
  EXPECT_TRUE(served);
  for (auto& client : clients) {
    ASSERT_TRUE(client->SendUnit(1, 4, kVersion));
    EXPECT_TRUE(client->WaitUnit(1, 103));
  }
}
