#pragma once
// Appends trailing items behind a fixed record. The caller points the
// writer at the bytes after the record; the message's size is the record's
// size plus GetUsedSize().

#include "protocol/tagPacketItemHead.h"

class CPacketItemWriter {
public:
  CPacketItemWriter(void* area, WORD limit) : m_wLimit(limit), m_pcbArea(static_cast<BYTE*>(area)) {}

  // Appends a UTF-16 text with its NUL. An empty text appends nothing and
  // succeeds; an item that would pass the limit is refused and nothing is
  // written.
  bool AddPacket(LPCTSTR text, WORD type);

  WORD GetUsedSize() const { return m_wUsed; }

private:
  WORD m_wUsed = 0;
  WORD m_wLimit;
  BYTE* m_pcbArea;
};
