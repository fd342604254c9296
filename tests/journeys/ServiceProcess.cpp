/*
 * Runs the service program as child processes: short commands that add an account or grant an
 * order and count as done only on exit status 0, and one long-running server. They work on the
 * same data folder and are given the same log file, from which Start learns the server's ports.
 * The rooms' clock is moved through a file whose path Start passes in the environment.
 */
#include "tests/journeys/ServiceProcess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <thread>

namespace {

constexpr int START_TIMEOUT_MS = 60000;

// The port N of a line `prefix`...127.0.0.1:N..., or 0 for other lines.
int PortAfter(const std::string& line, const std::string& prefix) {
  constexpr std::string_view LOOPBACK = "127.0.0.1:";
  if (line.rfind(prefix, 0) != 0) return 0;
  const std::size_t at = line.find(LOOPBACK, prefix.size());
  if (at == std::string::npos) return 0;
  int port = 0;
  for (std::size_t i = at + LOOPBACK.size(); i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
    port = port * 10 + (line[i] - '0');
  return port > 0 && port <= 65535 ? port : 0;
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
  // The log may hold earlier runs' lines: only what this run adds counts.
  std::ifstream log(LogFile());
  // Measured before the child starts, so none of its lines are skipped; without a log yet, reading
  // begins at 0.
  log.seekg(0, std::ios::end);
  const std::streamoff start = log ? std::streamoff(log.tellg()) : 0;
  if (!m_process.Start(ServiceProgram(), {"serve", DataFolder(), "0", "0", "0"}, environment, LogFile())) return false;
  // Ports of an earlier run must go: a leftover web port would end the wait below at once.
  m_logonPort = m_webPort = 0;
  m_roomPorts.clear();
  // The service prints its ports once every listener listens, the web's last.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  std::streamoff offset = start;
  std::string pending;
  while (m_webPort == 0 && m_process.Running() && std::chrono::steady_clock::now() < end) {
    std::ifstream reading(LogFile());
    reading.seekg(offset);
    for (char c; reading.get(c); ++offset) {
      if (c != '\n') {
        pending += c;
        continue;
      }
      if (const int port = PortAfter(pending, "logon server on ")) m_logonPort = port;
      if (const int port = PortAfter(pending, "game server room ")) m_roomPorts.push_back(port);
      if (const int port = PortAfter(pending, "server information on ")) m_webPort = port;
      pending.clear();
    }
    if (m_webPort == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (m_webPort != 0 && m_logonPort != 0 && !m_roomPorts.empty()) return true;
  // Reached on a timeout, an early exit or a missing port; no half-started service is left
  // running.
  m_process.Stop();
  return false;
}

int ServiceProcess::Stop() { return m_process.Stop(); }

bool ServiceProcess::StepClock(unsigned ms) {
  // The file carries the running total, not the single step: steps of 1000 and 500 write 1500.
  m_clockStepMs += ms;
  // Written aside and renamed, so that the service never reads half a number.
  const std::string written = ClockStepFile() + ".new";
  {
    // The inner block closes the stream, which flushes the number before the rename.
    std::ofstream file(written, std::ios::trunc);
    if (!(file << m_clockStepMs << "\n")) return false;
  }
  return std::rename(written.c_str(), ClockStepFile().c_str()) == 0;
}
