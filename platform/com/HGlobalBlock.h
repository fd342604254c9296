#pragma once
// A block of global memory that a stream or byte array works on: made
// (growing, owned) when none is given, freed with its user when owned.

#include "platform/win32/WinClipboard.h"

class HGlobalBlock {
public:
  // A null block makes a new empty one, owned whatever deleteOnRelease says.
  HGlobalBlock(HANDLE memory, BOOL deleteOnRelease);
  ~HGlobalBlock();
  HGlobalBlock(const HGlobalBlock&) = delete;
  HGlobalBlock& operator=(const HGlobalBlock&) = delete;

  bool Valid() const { return m_memory != nullptr; }
  const BYTE* Bytes() const { return static_cast<const BYTE*>(GlobalLock(m_memory)); }
  SIZE_T Size() const { return GlobalSize(m_memory); }

private:
  HANDLE m_memory;
  bool m_owned;
};
