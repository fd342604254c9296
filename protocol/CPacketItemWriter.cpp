/*
 * Packs texts into a caller's buffer as a run of items, each a size-and-type head followed by the
 * text's bytes.
 */
#include "protocol/CPacketItemWriter.h"

#include <cstring>

bool CPacketItemWriter::AddPacket(LPCTSTR text, WORD type) {
  if (text == nullptr || text[0] == 0)
    return true;
  std::size_t length = 0;
  while (text[length] != 0)
    ++length;
  // Counted in bytes, NUL included: three characters give 8.
  const WORD size = static_cast<WORD>(length * 2 + 2);
  if (std::size_t(m_wUsed) + sizeof(tagPacketItemHead) + size > m_wLimit)
    return false;
  const tagPacketItemHead head{size, type};
  std::memcpy(m_pcbArea + m_wUsed, &head, sizeof(head));
  std::memcpy(m_pcbArea + m_wUsed + sizeof(head), text, size);
  m_wUsed = static_cast<WORD>(m_wUsed + sizeof(head) + size);
  return true;
}
