/*
 * Buffers typed reads or writes over a CFile, in one direction fixed at construction. The
 * operators turn numbers into little-endian bytes and go through Read or Write, which call Fill or
 * Flush when the shared buffer runs empty or full. Once m_bFailed is set their loops stop: reads
 * then give zeros and writes are dropped. When storing, call Close and check its result, since the
 * destructor discards it.
 */
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstring>
#include <string>

CArchive::CArchive(CFile* file, UINT mode, UINT bufferSize)
    : m_pFile(file), m_bLoading((mode & load) != 0), m_Buffer(std::max<UINT>(bufferSize, 16)) {
  if (m_pFile == nullptr || !m_pFile->IsOpen()) {
    m_bFailed = true;
    return;
  }
  if (m_bLoading) {
    // Counting starts at the file's current position, so an archive may begin in the middle of a
    // file.
    const LONGLONG position = m_pFile->Seek(0, CFile::current);
    const ULONGLONG length = m_pFile->GetLength();
    m_lFileRemaining = (position >= 0 && ULONGLONG(position) <= length) ? length - ULONGLONG(position) : 0;
  }
}

CArchive::~CArchive() { Close(); }

bool CArchive::Fill() {
  if (m_bFailed || m_pFile == nullptr) return false;
  const UINT kept = m_nFilled - m_nPosition;
  // Unread bytes move to the front to make room behind them; memmove, because the two ranges can
  // overlap.
  if (kept != 0 && m_nPosition != 0) std::memmove(m_Buffer.data(), m_Buffer.data() + m_nPosition, kept);
  m_nPosition = 0;
  m_nFilled = kept;
  const UINT got = m_pFile->Read(m_Buffer.data() + kept, UINT(m_Buffer.size()) - kept);
  m_nFilled += got;
  m_lFileRemaining -= std::min<ULONGLONG>(got, m_lFileRemaining);
  return got != 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!m_bLoading || m_bClosed) Fail();
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (!m_bFailed && done < count) {
    if (m_nPosition == m_nFilled && !Fill()) break;
    const UINT part = std::min(count - done, m_nFilled - m_nPosition);
    std::memcpy(out + done, m_Buffer.data() + m_nPosition, part);
    m_nPosition += part;
    done += part;
  }
  if (done < count) {
    Fail();
    // The missing tail is zeroed, so a caller that ignores the count does not see uninitialised
    // bytes.
    std::memset(out + done, 0, count - done);
  }
  return done;
}

void CArchive::Write(const void* buffer, UINT count) {
  if (m_bLoading || m_bClosed) Fail();
  const BYTE* in = static_cast<const BYTE*>(buffer);
  while (!m_bFailed && count != 0) {
    if (m_nFilled == m_Buffer.size() && !Flush()) break;
    const UINT part = std::min(count, UINT(m_Buffer.size()) - m_nFilled);
    std::memcpy(m_Buffer.data() + m_nFilled, in, part);
    m_nFilled += part;
    in += part;
    count -= part;
  }
}

bool CArchive::Flush() {
  // When loading, the buffer holds bytes still to be read, so it is left alone.
  if (m_bLoading || m_pFile == nullptr) return !m_bFailed;
  if (!m_bFailed && m_nFilled != 0 && !m_pFile->Write(m_Buffer.data(), m_nFilled)) Fail();
  m_nFilled = 0;
  return !m_bFailed;
}

bool CArchive::Close() {
  if (m_bClosed) return !m_bFailed;
  const bool flushed = Flush();
  m_bClosed = true;
  return flushed;
}

ULONGLONG CArchive::RemainingBytes() const { return m_lFileRemaining + (m_nFilled - m_nPosition); }

CArchive& CArchive::operator<<(BYTE value) {
  Write(&value, 1);
  return *this;
}

CArchive& CArchive::operator<<(WORD value) {
  const BYTE bytes[2] = {BYTE(value), BYTE(value >> 8)};
  Write(bytes, 2);
  return *this;
}

CArchive& CArchive::operator<<(DWORD value) {
  const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
  Write(bytes, 4);
  return *this;
}

// Writes FF FE FF, the length in UTF-16 units, then the units: "AB" becomes FF FE FF 02 41 00 42
// 00. A length of 300 is written as FF 2C 01 after the mark. 0xFF, 0xFFFE and 0xFFFF serve as
// markers, so a length that reaches one uses the next wider form.
CArchive& CArchive::operator<<(const CString& text) {
  const DWORD length = DWORD(text.GetLength());
  *this << BYTE(0xFF) << WORD(0xFFFE);
  if (length < 0xFF) {
    *this << BYTE(length);
  } else if (length < 0xFFFE) {
    *this << BYTE(0xFF) << WORD(length);
  } else {
    *this << BYTE(0xFF) << WORD(0xFFFF) << length;
  }
  for (char16_t unit : text.Str()) *this << WORD(unit);
  return *this;
}

CArchive& CArchive::operator>>(BYTE& value) {
  Read(&value, 1);
  return *this;
}

CArchive& CArchive::operator>>(WORD& value) {
  BYTE bytes[2];
  Read(bytes, 2);
  value = WORD(bytes[0] | (bytes[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(DWORD& value) {
  BYTE bytes[4];
  Read(bytes, 4);
  value = DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
  return *this;
}

// Widens from BYTE to WORD to DWORD while the markers say so. A failed read is padded with zeros
// and may look like a valid length, so the caller must test m_bFailed.
DWORD CArchive::ReadStringLength(bool& wide) {
  wide = false;
  BYTE shortLength = 0;
  *this >> shortLength;
  if (shortLength < 0xFF) return shortLength;
  WORD wordLength = 0;
  *this >> wordLength;
  if (wordLength == 0xFFFE) {
    // The mark of UTF-16 text; the real length follows in the same forms.
    wide = true;
    *this >> shortLength;
    if (shortLength < 0xFF) return shortLength;
    *this >> wordLength;
  }
  if (wordLength < 0xFFFF) return wordLength;
  DWORD length = 0;
  *this >> length;
  return length;
}

CArchive& CArchive::operator>>(CString& text) {
  text.Empty();
  bool wide = false;
  const DWORD length = ReadStringLength(wide);
  const ULONGLONG bytes = ULONGLONG(length) * (wide ? 2 : 1);
  // The length comes from the data, so it is checked before memory is taken: 10 wide units need 20
  // bytes left.
  if (m_bFailed || bytes > RemainingBytes()) {
    Fail();
    return *this;
  }
  if (wide) {
    std::u16string units(length, u'\0');
    for (char16_t& unit : units) {
      WORD value = 0;
      *this >> value;
      unit = char16_t(value);
    }
    if (!m_bFailed) text = CString(std::move(units));
  } else {
    std::string ansi(length, '\0');
    Read(ansi.data(), length);
    if (!m_bFailed) text = CString::FromGbk(ansi);
  }
  return *this;
}
