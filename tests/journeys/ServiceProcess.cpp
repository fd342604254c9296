#include "tests/journeys/ServiceProcess.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace {

constexpr int PORT_BLOCK = 10;  // the logon port, then the rooms', the web port last
constexpr int START_TIMEOUT_MS = 20000;

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Whether a bind (taking the port) or a connect (someone listens) works.
bool Reachable(int port, bool listening) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = LoopbackAddress(port);
  const auto* raw = reinterpret_cast<const sockaddr*>(&address);
  const bool done = (listening ? connect(fd, raw, sizeof address) : bind(fd, raw, sizeof address)) == 0;
  close(fd);
  return done;
}

bool Bindable(int port) { return Reachable(port, false); }
bool Accepts(int port) { return Reachable(port, true); }

int FreePortBlock() {
  static std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> base(20000, 60000);
  for (;;) {
    const int first = base(random);
    bool free = true;
    for (int port = first; free && port < first + PORT_BLOCK; ++port) free = Bindable(port);
    if (free) return first;
  }
}

std::string ServiceProgram() { return KESTRIMO_SERVICE_PROGRAM; }

}  // namespace

bool ServiceProcess::AddAccount(const std::string& account, const std::string& nickname, const std::string& password) {
  mkdir(m_folder.c_str(), 0700);
  ChildProcess adding;
  return adding.Start(ServiceProgram(), {"add-account", DataFolder(), account, nickname}, BaseEnvironment(), LogFile(),
                      password + "\n") &&
         adding.Wait(START_TIMEOUT_MS) == 0;
}

bool ServiceProcess::GrantMaster(const std::string& account, int order) {
  ChildProcess granting;
  return granting.Start(ServiceProgram(), {"grant-master", DataFolder(), account, std::to_string(order)},
                        BaseEnvironment(), LogFile()) &&
         granting.Wait(START_TIMEOUT_MS) == 0;
}

bool ServiceProcess::Start() {
  mkdir(m_folder.c_str(), 0700);
  std::map<std::string, std::string> environment = BaseEnvironment();
  if (m_roomSilenceMs > 0) environment["KESTRIMO_ROOM_SILENCE_MS"] = std::to_string(m_roomSilenceMs);
  environment["KESTRIMO_SERVICE_CLOCK"] = ClockStepFile();
  // A port taken between the look and the service's bind: another block.
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_logonPort = FreePortBlock();
    if (!m_process.Start(ServiceProgram(),
                         {"serve", DataFolder(), std::to_string(m_logonPort), std::to_string(m_logonPort + 1),
                          std::to_string(WebPort())},
                         environment, LogFile())) {
      return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
    while (m_process.Running() && std::chrono::steady_clock::now() < end) {
      if (Accepts(m_logonPort) && Accepts(m_logonPort + 1)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_process.Stop();
  }
  return false;
}

int ServiceProcess::WebPort() const { return m_logonPort + PORT_BLOCK - 1; }

int ServiceProcess::Stop() { return m_process.Stop(); }

bool ServiceProcess::StepClock(unsigned ms) {
  m_clockStepMs += ms;
  // Written aside and renamed, so that the service never reads half a number.
  const std::string written = ClockStepFile() + ".new";
  {
    std::ofstream file(written, std::ios::trunc);
    if (!(file << m_clockStepMs << "\n")) return false;
  }
  return std::rename(written.c_str(), ClockStepFile().c_str()) == 0;
}
