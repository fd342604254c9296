/*
 * Walks a byte buffer it does not own with a single cursor. Reads go through Take, and after one
 * overrun later reads fail too, so a caller can read a whole record and check IsGood once at the
 * end.
 */
#include "platform/netharbor/CRecordReader.h"

CRecordReader::CRecordReader(const void* data, std::size_t size)
    : m_pData(static_cast<const BYTE*>(data)), m_nSize(data == nullptr ? 0 : size) {}

bool CRecordReader::Take(std::size_t bytes, const BYTE*& at) {
  // m_nPos never exceeds m_nSize, so the subtraction cannot wrap; with 10 bytes and position 8, a
  // 4-byte read fails.
  if (!m_bGood || bytes > m_nSize - m_nPos) {
    m_bGood = false;
    return false;
  }
  at = m_pData + m_nPos;
  m_nPos += bytes;
  return true;
}

BYTE CRecordReader::ReadByte() {
  const BYTE* at = nullptr;
  return Take(1, at) ? at[0] : BYTE(0);
}

WORD CRecordReader::ReadWord() {
  const BYTE* at = nullptr;
  return Take(2, at) ? WORD(at[0] | (at[1] << 8)) : WORD(0);
}

DWORD CRecordReader::ReadDword() {
  const BYTE* at = nullptr;
  if (!Take(4, at)) return 0;
  return DWORD(at[0]) | (DWORD(at[1]) << 8) | (DWORD(at[2]) << 16) | (DWORD(at[3]) << 24);
}

ULONGLONG CRecordReader::ReadQword() {
  const ULONGLONG low = ReadDword();
  const ULONGLONG high = ReadDword();
  return m_bGood ? (low | (high << 32)) : 0;
}

std::u16string CRecordReader::ReadFixedText(std::size_t chars) {
  const BYTE* at = nullptr;
  if (!Take(chars * 2, at)) return {};
  std::u16string text;
  for (std::size_t i = 0; i < chars; ++i) {
    const char16_t c = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
    // The whole array is already consumed, so a short text still leaves the cursor at the next
    // field.
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

void CRecordReader::Skip(std::size_t bytes) {
  const BYTE* at = nullptr;
  Take(bytes, at);
}
