#pragma once
// The service's log of links it refused or closed, and of the password and
// recovery checks it refused: one line each, at most
// LINES_PER_SECOND lines a second (on the process clock); the lines left out
// are counted in the next line that gets through. Safe from any thread.

#include <functional>
#include <mutex>
#include <string>

#include "platform/win32/WinTypes.h"

class CLinkLog {
public:
  static constexpr int LINES_PER_SECOND = 20;
  using Sink = std::function<void(const std::string& line)>;

  explicit CLinkLog(Sink sink) : m_Sink(std::move(sink)) {}
  void Write(const std::string& line);

private:
  Sink m_Sink;
  std::mutex m_Lock;
  ULONGLONG m_qwSecondStart = 0;
  int m_nLinesThisSecond = 0;
  int m_nLeftOut = 0;
};
