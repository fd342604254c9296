#pragma once
// Reads the trailing items behind a fixed record, one per call, until the
// head's type reads 0.

#include "protocol/tagPacketItemHead.h"

class CPacketItemReader {
public:
  CPacketItemReader(const void* area, WORD limit) : m_wLimit(limit), m_pcbArea(static_cast<const BYTE*>(area)) {}

  // The data of the next item (null when its size is 0) with its head; null
  // and a zero head at the end or for an item that runs past the limit,
  // which leaves the cursor where it was.
  const void* GetPacketData(tagPacketItemHead& head);

  WORD GetUsedSize() const { return m_wUsed; }

private:
  WORD m_wUsed = 0;
  WORD m_wLimit;
  const BYTE* m_pcbArea;
};
