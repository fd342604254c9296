/*
 * Adopts a given memory block or allocates one, and frees it only when owned.
 */
#include "platform/com/HGlobalBlock.h"

HGlobalBlock::HGlobalBlock(HANDLE memory, BOOL deleteOnRelease)
    : m_memory(memory ? memory : GlobalAlloc(GMEM_MOVEABLE, 0)), m_owned(!memory || deleteOnRelease) {}

HGlobalBlock::~HGlobalBlock() {
  if (m_owned && m_memory) GlobalFree(m_memory);
}
