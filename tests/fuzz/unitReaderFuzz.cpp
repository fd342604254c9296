// Feeds arbitrary bytes to the unit reader in pieces whose sizes come from
// the input, and checks what it hands out against the wire rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/netharbor/CUnitReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  CUnitReader reader;
  std::size_t units = 0;
  for (std::size_t at = 1; at < size; at += piece) {
    reader.Append(data + at, size - at < piece ? size - at : piece);
    tagUnitHead head{};
    const BYTE* unit = nullptr;
    WORD unitSize = 0;
    CUnitReader::Result result;
    while ((result = reader.Next(head, unit, unitSize)) == CUnitReader::Result::Unit) {
      if (!wire::IsGoodHead(head) || unitSize != head.wPacketSize - wire::UNIT_HEAD_SIZE) std::abort();
      volatile BYTE touch = 0;
      for (WORD i = 0; i < unitSize; ++i) touch = touch ^ unit[i];
      ++units;
    }
    if (result == CUnitReader::Result::Broken && !reader.IsBroken()) std::abort();
    if (reader.GetPendingSize() >= wire::UNIT_MAX_SIZE + piece) std::abort();
  }
  return 0;
}
