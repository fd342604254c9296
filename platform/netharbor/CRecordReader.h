#pragma once
// Reads the fields of one received record within its bounds. Every read
// checks the bytes left; an overrun marks the reader bad, yields zero and
// moves nothing. Texts stop at their array's end or the record's end.

#include <cstddef>
#include <string>

#include "platform/win32/WinTypes.h"

class CRecordReader {
public:
  CRecordReader(const void* data, std::size_t size);

  BYTE ReadByte();
  WORD ReadWord();
  DWORD ReadDword();
  ULONGLONG ReadQword();
  // A fixed array of chars UTF-16 characters; the text ends at its NUL or
  // at the array's end.
  std::u16string ReadFixedText(std::size_t chars);
  // Skips bytes that are not read.
  void Skip(std::size_t bytes);

  bool IsGood() const { return m_bGood; }
  std::size_t GetRemaining() const { return m_nSize - m_nPos; }

private:
  bool Take(std::size_t bytes, const BYTE*& at);

  const BYTE* m_pData;
  std::size_t m_nSize;
  std::size_t m_nPos = 0;
  bool m_bGood = true;
};
