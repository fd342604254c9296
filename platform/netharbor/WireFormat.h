#pragma once
// The layout of one unit on the wire, shared by the room's socket, the
// logon-server missions and the loopback peers. Little-endian:
//   BYTE version (1), BYTE reserved (0), WORD size (head plus data),
//   WORD main command, WORD sub-command, then the data.

#include <cstddef>
#include <cstring>

#include "platform/win32/WinTypes.h"

namespace wire {

constexpr BYTE UNIT_VERSION = 1;
constexpr std::size_t UNIT_HEAD_SIZE = 8;
constexpr std::size_t UNIT_MAX_SIZE = 16384;
constexpr std::size_t UNIT_MAX_DATA = UNIT_MAX_SIZE - UNIT_HEAD_SIZE;  // 16 376

}  // namespace wire

// The head as the sinks see it. The room reads only main and sub.
#pragma pack(push, 1)
struct tagUnitHead {
  BYTE cbVersion;
  BYTE cbReserved;
  WORD wPacketSize;
  WORD wMainCmdID;
  WORD wSubCmdID;
};
#pragma pack(pop)
static_assert(sizeof(tagUnitHead) == wire::UNIT_HEAD_SIZE);

namespace wire {

constexpr WORD ReadWord(const BYTE* p) { return WORD(p[0] | (WORD(p[1]) << 8)); }
constexpr void WriteWord(BYTE* p, WORD value) {
  p[0] = BYTE(value & 0xFF);
  p[1] = BYTE(value >> 8);
}

// Decodes the 8 head bytes at p (byte by byte, so no host order matters).
inline tagUnitHead DecodeHead(const BYTE* p) {
  return tagUnitHead{p[0], p[1], ReadWord(p + 2), ReadWord(p + 4), ReadWord(p + 6)};
}

// A head is good when its version is ours and its size lies in 8..16 384.
constexpr bool IsGoodHead(const tagUnitHead& head) {
  return head.cbVersion == UNIT_VERSION && head.wPacketSize >= UNIT_HEAD_SIZE &&
         head.wPacketSize <= UNIT_MAX_SIZE;
}

// Writes head and data of one unit into out (at least 8 + size bytes) and
// returns the bytes written; 0 when size exceeds UNIT_MAX_DATA.
inline std::size_t EncodeUnit(BYTE* out, WORD main, WORD sub, const void* data, std::size_t size) {
  if (size > UNIT_MAX_DATA) return 0;
  const WORD total = WORD(UNIT_HEAD_SIZE + size);
  out[0] = UNIT_VERSION;
  out[1] = 0;
  WriteWord(out + 2, total);
  WriteWord(out + 4, main);
  WriteWord(out + 6, sub);
  if (size != 0) std::memcpy(out + UNIT_HEAD_SIZE, data, size);
  return total;
}

}  // namespace wire
