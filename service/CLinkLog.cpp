/*
 * Passes log lines to the sink under one lock, counting them in one-second windows that open with
 * a line, and reports skipped ones with the next line passed.
 */
#include "service/CLinkLog.h"

#include "platform/win32/Clock.h"

void CLinkLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(m_Lock);
  const ULONGLONG now = ClockNowMs();
  if (m_nLinesThisSecond == 0 || now - m_qwSecondStart >= 1000) {
    m_qwSecondStart = now;
    m_nLinesThisSecond = 0;
  }
  if (++m_nLinesThisSecond > LINES_PER_SECOND) {
    ++m_nLeftOut;
    return;
  }
  if (m_nLeftOut == 0) {
    m_Sink(line);
    return;
  }
  m_Sink(line + " (" + std::to_string(m_nLeftOut) + " lines left out before)");
  m_nLeftOut = 0;
}
