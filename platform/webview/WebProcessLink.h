#pragma once
// The program's side of its web process (hallmoor-web, beside the program,
// or the program KESTRIMO_WEB_PROCESS names): started on demand, spoken to
// over a Unix socket pair that the loop watches, never waited for. Writes
// queue while the socket is full. When the process cannot start, or its
// socket closes, every attached view hears that it is gone; the next Start
// tries again.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "platform/webview/WebProtocol.h"

class IWebProcessSink {
public:
  virtual ~IWebProcessSink() = default;
  virtual void OnWebMessage(const WebMessage& message) = 0;
  // The process runs anew: the view is to be made again.
  virtual void OnWebProcessStarted() = 0;
  virtual void OnWebProcessGone() = 0;
};

class WebProcessLink {
public:
  static WebProcessLink& Instance();
  WebProcessLink(const WebProcessLink&) = delete;
  WebProcessLink& operator=(const WebProcessLink&) = delete;

  // Starts the process unless it runs; false when it cannot be started.
  bool Start();
  // Speaks over `fd` (one end of a socket pair) as to a started process
  // `pid` (0: none to reap); the attached views hear that it started.
  void Adopt(int fd, pid_t pid);
  bool Running() const { return m_fd >= 0; }
  // Closes the socket; the process ends when it sees that, the views hear
  // that it is gone. Nothing waits for it.
  void Stop();
  pid_t Pid() const { return m_pid; }

  unsigned NewViewId() { return m_nextId++; }
  void Attach(unsigned id, IWebProcessSink* sink);
  void Detach(unsigned id);
  void Send(const WebMessage& message);

  // The program to start: KESTRIMO_WEB_PROCESS, else hallmoor-web beside
  // the running program.
  static std::string ProgramPath();

private:
  WebProcessLink() = default;
  void OnReadable();
  void Flush();
  void Lost();

  int m_fd = -1;
  int m_watch = 0;
  pid_t m_pid = 0;
  std::vector<pid_t> m_ended;  // processes still to be reaped
  std::string m_unsent;
  WebLineReader m_reader;
  unsigned m_nextId = 1;
  std::map<unsigned, IWebProcessSink*> m_sinks;
};
