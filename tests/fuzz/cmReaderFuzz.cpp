// Any bytes as a ".cm" record: the reader must not crash, and a record it
// accepts must be written back byte for byte (the reserved byte as 0).

#include <cstddef>
#include <cstdint>

#include "rules/ManualFile.h"
#include "rules/MoveListCheck.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzScratch scratch("cm");
  CDArray<tagStoneInfo> moves;
  CString title;
  CString info;
  const ManualFile::LoadResult result = ManualFile::Load(scratch.Input(data, size), moves, &title, &info);
  if (result != ManualFile::LOADED) {
    Require(moves.m_nElementCount == 0);
    Require(ManualFile::GetMessageText(result) != nullptr);
    return 0;
  }
  Require(MoveListCheck::IsRecordable(moves));
  ManualFile file;
  Require(file.Create(scratch.Output()));
  Require(file.Write(moves, title, info));
  const std::vector<std::uint8_t> written = scratch.OutputBytes();
  Require(written.size() == size && size >= 2);
  for (std::size_t i = 0; i < size; ++i) Require(written[i] == (i == 1 ? 0 : data[i]));
  return 0;
}
