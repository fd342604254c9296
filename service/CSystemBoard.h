#pragma once
// The system messages that administrators send to every room at once. A
// room posts to the board; each room shows, on its own clock, the messages
// posted since it last looked, so no room ever waits for another's lock.

#include <mutex>
#include <string>
#include <vector>

class CSystemBoard {
public:
  void Post(const std::u16string& text) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Messages.push_back(text);
  }
  // The number of messages posted so far.
  std::size_t Count() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Messages.size();
  }
  // The messages after the first `seen`; `seen` moves past them.
  std::vector<std::u16string> TakeSince(std::size_t& seen) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::u16string> taken(m_Messages.begin() + long(seen < m_Messages.size() ? seen : m_Messages.size()),
                                      m_Messages.end());
    seen = m_Messages.size();
    return taken;
  }

  // The newest messages, at most count, the newest first.
  std::vector<std::u16string> Latest(std::size_t count) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const std::size_t taken = count < m_Messages.size() ? count : m_Messages.size();
    return std::vector<std::u16string>(m_Messages.rbegin(), m_Messages.rbegin() + long(taken));
  }

private:
  mutable std::mutex m_Lock;
  std::vector<std::u16string> m_Messages;
};
