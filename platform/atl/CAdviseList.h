#pragma once
// The sinks advised on an object, each held with a reference under the
// cookie its advice was given; cookies start at 1 and are never reused.

#include <vector>

#include "platform/com/IUnknown.h"

namespace ATL {

template <class Sink>
class CAdviseList {
public:
  CAdviseList() = default;
  CAdviseList(const CAdviseList&) = delete;
  CAdviseList& operator=(const CAdviseList&) = delete;
  ~CAdviseList() {
    for (Sink* sink : m_Sinks)
      if (sink) sink->Release();
  }

  // Takes over a reference the caller holds.
  DWORD Add(Sink* sink) {
    m_Sinks.push_back(sink);
    return DWORD(m_Sinks.size());
  }
  // False for a cookie that holds no sink.
  bool Remove(DWORD cookie) {
    if (cookie == 0 || cookie > m_Sinks.size() || !m_Sinks[cookie - 1]) return false;
    m_Sinks[cookie - 1]->Release();
    m_Sinks[cookie - 1] = nullptr;
    return true;
  }
  // The sinks advised now, in order of advice.
  std::vector<Sink*> Advised() const {
    std::vector<Sink*> sinks;
    for (Sink* sink : m_Sinks)
      if (sink) sinks.push_back(sink);
    return sinks;
  }

private:
  std::vector<Sink*> m_Sinks;
};

} // namespace ATL
