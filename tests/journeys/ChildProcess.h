#pragma once
// A program the journeys start: its own environment (nothing inherited but
// what is passed), its output in a log file, killed with the test process
// should that die first (PR_SET_PDEATHSIG). The destructor stops it.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

class ChildProcess {
public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  // Starts `program` with `arguments`; stdin gets `input` (then closes).
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment, const std::string& logFile,
             const std::string& input = {});
  bool Running();
  pid_t Pid() const { return m_pid; }
  // SIGTERM, then SIGKILL after `graceMs` (generous: a sanitized program's
  // exit checks are slow on a busy machine); returns the exit status (a
  // signal that ended it as 128 + the signal), -1 when none ran.
  int Stop(int graceMs = 60000);
  // SIGKILL at once, as a crash ends a program.
  void Kill();
  // Waits for it to end by itself; -1 while it still runs after timeoutMs.
  int Wait(int timeoutMs);
  int ExitStatus() const { return m_status; }

private:
  bool Reap(bool block);

  pid_t m_pid = -1;
  int m_status = -1;
};

// The environment every started program shares: the path, the sanitizers'
// options and the locale of the test process.
std::map<std::string, std::string> BaseEnvironment();
