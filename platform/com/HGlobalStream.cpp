/*
 * Reads a global memory block in sequence from a position that Read advances and Seek moves.
 * Create hands out the stream with one reference, or null when it has no block.
 */
#include "platform/com/HGlobalStream.h"

#include <algorithm>
#include <cstring>

IStream* HGlobalStream::Create(HANDLE memory, BOOL deleteOnRelease) {
  auto* stream = new HGlobalStream(memory, deleteOnRelease);
  if (stream->m_block.Valid()) return stream;
  stream->Release();
  return nullptr;
}

HRESULT HGlobalStream::Read(void* buffer, ULONG count, ULONG* read) {
  if (!buffer && count) return E_POINTER;
  const ULONGLONG size = m_block.Size();
  // A position at or past the end leaves nothing, where a plain unsigned subtraction would wrap.
  // With size 10, position 8 and count 5, two bytes are copied and the result is S_FALSE.
  const ULONGLONG left = m_position < size ? size - m_position : 0;
  const ULONG done = ULONG(std::min<ULONGLONG>(left, count));
  // The buffer may be null when count is 0.
  if (done) std::memcpy(buffer, m_block.Bytes() + m_position, done);
  m_position += done;
  if (read) *read = done;
  return done == count ? S_OK : S_FALSE;
}

HRESULT HGlobalStream::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  LONGLONG base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: break;
    case STREAM_SEEK_CUR: base = LONGLONG(m_position); break;
    case STREAM_SEEK_END: base = LONGLONG(m_block.Size()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  if (base + move < 0) return STG_E_INVALIDFUNCTION;
  m_position = ULONGLONG(base + move);
  if (newPosition) *newPosition = m_position;
  return S_OK;
}

HRESULT HGlobalStream::Stat(STATSTG* stat, DWORD) {
  if (!stat) return E_POINTER;
  *stat = STATSTG{m_block.Size(), 0};
  return S_OK;
}
