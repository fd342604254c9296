/*
 * Drops the oldest line past the limit, yet counts every append.
 */
#include "platform/tablecraft/CTableChatLog.h"

#include <utility>

void CTableChatLog::Append(tagChatLine line) {
  m_Lines.push_back(std::move(line));
  if (m_Lines.size() > MAX_LINES) m_Lines.pop_front();
  ++m_nAppended;
}
