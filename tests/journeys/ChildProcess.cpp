/*
 * Runs one program at a time with fork and execve and turns its end into a single number. Running,
 * Wait, Stop and Kill learn of that end through Reap, which alone calls waitpid and clears m_pid.
 * A negative m_pid therefore means there is no process to signal or collect, while m_status keeps
 * the last result.
 */
#include "tests/journeys/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::string& logFile,
                         const std::string& input) {
  Stop();
  int inputPipe[2];
  // Close-on-exec keeps the pipe's own ends out of the program; a write end left open there would
  // keep its stdin from ever ending.
  if (pipe2(inputPipe, O_CLOEXEC) != 0) return false;
  const pid_t parent = getpid();
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envStore;
  for (const auto& [name, value] : environment) envStore.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  // These pointers lead into the stored strings, so both stores must be complete before they are
  // taken.
  for (auto& a : argStore) argv.push_back(a.data());
  for (auto& e : envStore) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the death signal was asked for, and then no signal would
    // come; a changed parent id shows that.
    if (getppid() != parent) _exit(127);
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    dup2(inputPipe[0], 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(inputPipe[0]);
  if (!input.empty()) {
    [[maybe_unused]] const ssize_t written = write(inputPipe[1], input.data(), input.size());
  }
  close(inputPipe[1]);
  m_pid = pid;
  m_status = -1;
  return true;
}

bool ChildProcess::Reap(bool block) {
  if (m_pid < 0) return true;
  int status = 0;
  const pid_t got = waitpid(m_pid, &status, block ? 0 : WNOHANG);
  if (got == 0) return false;
  // A program ended by SIGKILL (9) gives 137; a failed waitpid gives -1.
  m_status = got < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  m_pid = -1;
  return true;
}

bool ChildProcess::Running() { return !Reap(false); }

int ChildProcess::Wait(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return m_status;
}

int ChildProcess::Stop(int graceMs) {
  if (m_pid < 0) return m_status;
  kill(m_pid, SIGTERM);
  // Wait also returns -1 for a collected process whose status is unknown. Checking m_pid again
  // matters, as kill with -1 would signal every process it may reach.
  if (Wait(graceMs) < 0 && m_pid >= 0) {
    kill(m_pid, SIGKILL);
    Reap(true);
  }
  return m_status;
}

void ChildProcess::Kill() {
  if (m_pid < 0) return;
  kill(m_pid, SIGKILL);
  Reap(true);
}

std::map<std::string, std::string> BaseEnvironment() {
  std::map<std::string, std::string> environment;
  for (const char* name : {"PATH", "LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TMPDIR"}) {
    if (const char* value = std::getenv(name)) environment[name] = value;
  }
  return environment;
}
