#pragma once
// Cuts a byte stream into whole units. Bytes are appended as they arrive;
// Next() hands out each whole unit in order. A bad head (another version,
// a size below 8 or above 16 384) breaks the reader for good: nothing past
// it is read, and the bytes behind it are dropped.

#include <cstddef>
#include <vector>

#include "platform/netharbor/WireFormat.h"

class CUnitReader {
public:
  enum class Result { Unit, NeedMore, Broken };

  // Appends received bytes; ignored once the reader is broken.
  void Append(const BYTE* data, std::size_t size);
  // Result::Unit fills head, data and size: data points into the reader and
  // stays valid until the next Append or Next call.
  Result Next(tagUnitHead& head, const BYTE*& data, WORD& size);
  bool IsBroken() const { return m_bBroken; }
  // Bytes of an unfinished unit still held.
  std::size_t GetPendingSize() const { return m_Buffer.size() - m_nReadPos; }
  void Reset();

private:
  std::vector<BYTE> m_Buffer;
  std::size_t m_nReadPos = 0;
  bool m_bBroken = false;
};
