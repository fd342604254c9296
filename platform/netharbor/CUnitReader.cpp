/*
 * Keeps received bytes in one buffer with a read position, which Next moves past each whole unit
 * and Append uses to reclaim space.
 */
#include "platform/netharbor/CUnitReader.h"

void CUnitReader::Append(const BYTE* data, std::size_t size) {
  if (m_bBroken || size == 0) return;
  // Drop the consumed front before growing, so the buffer holds at most one
  // unfinished unit plus the newest bytes.
  if (m_nReadPos != 0) {
    m_Buffer.erase(m_Buffer.begin(), m_Buffer.begin() + static_cast<std::ptrdiff_t>(m_nReadPos));
    m_nReadPos = 0;
  }
  m_Buffer.insert(m_Buffer.end(), data, data + size);
}

CUnitReader::Result CUnitReader::Next(tagUnitHead& head, const BYTE*& data, WORD& size) {
  if (m_bBroken) return Result::Broken;
  const std::size_t left = m_Buffer.size() - m_nReadPos;
  if (left < wire::UNIT_HEAD_SIZE) return Result::NeedMore;
  const BYTE* unit = m_Buffer.data() + m_nReadPos;
  const tagUnitHead found = wire::DecodeHead(unit);
  if (!wire::IsGoodHead(found)) {
    m_bBroken = true;
    m_Buffer.clear();
    m_nReadPos = 0;
    return Result::Broken;
  }
  // Nothing is consumed yet, so the same head is decoded again on the next call: a size of 100
  // with 60 bytes held waits for 40 more.
  if (left < found.wPacketSize) return Result::NeedMore;
  head = found;
  data = unit + wire::UNIT_HEAD_SIZE;
  size = WORD(found.wPacketSize - wire::UNIT_HEAD_SIZE);
  m_nReadPos += found.wPacketSize;
  return Result::Unit;
}

void CUnitReader::Reset() {
  m_Buffer.clear();
  m_nReadPos = 0;
  // Only a Reset leaves the broken state.
  m_bBroken = false;
}
