#pragma once
// The real loopback service (kestrimo-service) with a data folder of its
// own, each of its listeners on a port that the system gave it (port 0),
// read from the lines the service prints into its log.

#include <string>
#include <vector>

#include "tests/journeys/ChildProcess.h"
#include "tests/journeys/ServiceDatabaseReader.h"

class ServiceProcess {
public:
  // `folder` holds the data folder and the log; made when missing.
  explicit ServiceProcess(std::string folder) : m_folder(std::move(folder)) {}

  // Adds an account before (or while) the service runs.
  bool AddAccount(const std::string& account, const std::string& nickname, const std::string& password);
  // Gives an account a master order (0 takes it away) with every right.
  bool GrantMaster(const std::string& account, int order);
  // Before Start: how long a room link of a seated or watching user may
  // stay silent.
  void SetRoomSilenceMs(int ms) { m_roomSilenceMs = ms; }
  // Starts it and waits until it printed the ports of all its listeners.
  bool Start();
  // Ends it as a person would (SIGTERM); its exit status.
  int Stop();
  // Moves the rooms' clock on by ms (games' clocks, offline waits), at the
  // rooms' next tick.
  bool StepClock(unsigned ms);
  bool Running() { return m_process.Running(); }

  // The ports it listens on, once started.
  int LogonPort() const { return m_logonPort; }
  const std::vector<int>& RoomPorts() const { return m_roomPorts; }
  int WebPort() const { return m_webPort; }
  std::string LogonServer() const { return "127.0.0.1:" + std::to_string(m_logonPort); }
  std::string ServerListHost() const { return "http://127.0.0.1:" + std::to_string(m_webPort); }
  std::string DataFolder() const { return m_folder + "/data"; }
  std::string DatabasePath() const { return DataFolder() + "/kestrimo-service.db"; }
  std::string LogFile() const { return m_folder + "/service.log"; }
  std::string ClockStepFile() const { return m_folder + "/clock-step"; }
  // Opens the database read-only now.
  ServiceDatabaseReader Database() const { return ServiceDatabaseReader(DatabasePath()); }

private:
  std::string m_folder;
  ChildProcess m_process;
  int m_logonPort = 0;
  std::vector<int> m_roomPorts;
  int m_webPort = 0;
  unsigned long long m_clockStepMs = 0;
  int m_roomSilenceMs = 0;
};
