#pragma once
// A byte stream: the reading half that picture loaders use.

#include "platform/com/IUnknown.h"
#include "platform/com/STATSTG.h"

constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

class IStream : public IUnknown {
public:
  // Reads up to count bytes; *read (when given) gets the number read.
  // S_FALSE when fewer than count were left.
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

protected:
  ~IStream() = default;
};
