// Any bytes as a ".lib" record: the reader must not crash, and a record it
// accepts must be a game that saves and reads back to the same moves.

#include <cstddef>
#include <cstdint>

#include "rules/LibraryRecord.h"
#include "rules/MoveListCheck.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

bool SameMoves(const CDArray<tagStoneInfo>& a, const CDArray<tagStoneInfo>& b) {
  if (a.m_nElementCount != b.m_nElementCount) return false;
  for (int i = 0; i < a.m_nElementCount; ++i) {
    const tagStoneInfo& x = a.m_pData[i];
    const tagStoneInfo& y = b.m_pData[i];
    if (x.x != y.x || x.y != y.y || x.kind != y.kind) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzScratch scratch("lib");
  CDArray<tagStoneInfo> moves;
  MoveNodeArray nodes;
  const LibraryRecord::LoadResult result = LibraryRecord::Load(scratch.Input(data, size), moves, &nodes);
  if (result != LibraryRecord::LOADED) {
    Require(moves.m_nElementCount == 0 && nodes.m_nElementCount == 0);
    return 0;
  }
  Require(MoveListCheck::IsRecordable(moves));
  Require(nodes.m_nElementCount == moves.m_nElementCount);
  Require(LibraryRecord::Save(scratch.Output(), moves) == LibraryRecord::SAVED);
  CDArray<tagStoneInfo> again;
  Require(LibraryRecord::Load(scratch.Output(), again) == LibraryRecord::LOADED);
  Require(SameMoves(moves, again));
  return 0;
}
