/*
 * Steps through a packet area item by item, each a head followed by its data, and moves m_wUsed
 * past every item it accepts.
 */
#include "protocol/CPacketItemReader.h"

#include <cstring>

const void* CPacketItemReader::GetPacketData(tagPacketItemHead& head) {
  head = {0, 0};
  if (m_wUsed >= m_wLimit || m_wLimit - m_wUsed < int(sizeof(tagPacketItemHead)))
    return nullptr;
  tagPacketItemHead read;
  std::memcpy(&read, m_pcbArea + m_wUsed, sizeof(read));
  if (std::size_t(m_wUsed) + sizeof(read) + read.wDataSize > m_wLimit)
    return nullptr;
  head = read;
  // An empty item also gives null, but with its head filled in.
  const BYTE* data = read.wDataSize == 0 ? nullptr : m_pcbArea + m_wUsed + sizeof(read);
  m_wUsed = static_cast<WORD>(m_wUsed + sizeof(read) + read.wDataSize);
  return data;
}
