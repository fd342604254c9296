/*
 * Reads and writes a record file through one buffer whose counters change meaning with the mode.
 * When reading, the bytes from m_nIndex to m_nCount are still to be handed out; when writing,
 * m_nCount bytes wait to be written. A reader calls CheckVersion after Open and then Get; a writer
 * calls WriteHeader before Put, since the header bypasses the buffer. Close writes the bytes still
 * waiting.
 */
#include "rules/LibraryFile.h"

#include <cstring>
#include <string>

#include "rules/MoveNode.h"

namespace {

constexpr BYTE kMagic[8] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF};
constexpr BYTE kMajorVersion = 3;
constexpr BYTE kMinorVersion = 4;

}  // namespace

LibraryFile::LibraryFile() { std::memset(m_buffer, 0, sizeof(m_buffer)); }

bool LibraryFile::Open(const CString& path, UINT mode) {
  m_nMode = mode;
  m_nIndex = 0;
  m_nCount = 0;
  CFileException error;
  return m_file.Open(path, mode, &error) != FALSE;
}

bool LibraryFile::CheckVersion() {
  m_nIndex = 0;
  m_nCount = static_cast<int>(m_file.Read(m_buffer, HEADER_SIZE));
  if (m_nCount < HEADER_SIZE) return false;
  // m_nIndex stays 0 on the headerless path, so the 20 bytes already in the buffer are handed out
  // as nodes.
  if (std::memcmp(m_buffer, kMagic, sizeof(kMagic)) != 0) {
    // A file of nodes without a header.
    return m_buffer[0] == 'x';
  }
  m_nIndex = HEADER_SIZE;
  m_cbMajorVersion = m_buffer[8];
  m_cbMinorVersion = m_buffer[9];
  m_strVersion.Format(u"%u.%u", unsigned(m_cbMajorVersion), unsigned(m_cbMinorVersion));
  // Version 3.4 gives 304 and is accepted; 3.5 gives 305 and is refused.
  return m_cbMajorVersion * 100 + m_cbMinorVersion <= NEWEST_VERSION;
}

void LibraryFile::WriteHeader(bool zero) {
  BYTE header[HEADER_SIZE];
  std::memset(header, 0xFF, sizeof(header));
  std::memcpy(header, kMagic, sizeof(kMagic));
  header[8] = kMajorVersion;
  header[9] = zero ? 0 : kMinorVersion;
  m_file.Write(header, sizeof(header));
}

bool LibraryFile::Fill() {
  // An odd byte left over moves to the front, so pairs never split.
  const int left = m_nCount - m_nIndex;
  if (left > 0) std::memmove(m_buffer, m_buffer + m_nIndex, static_cast<std::size_t>(left));
  m_nIndex = 0;
  // With one byte left over, at most 1023 more are read in behind it. Fewer than two bytes in
  // total cannot form a pair, which ends the reading.
  m_nCount = left + static_cast<int>(m_file.Read(m_buffer + left, static_cast<UINT>(BUFFER_SIZE - left)));
  return m_nCount >= 2;
}

bool LibraryFile::Get(BYTE& first, BYTE& second) {
  if (m_nCount - m_nIndex < 2 && !Fill()) return false;
  first = m_buffer[m_nIndex];
  second = m_buffer[m_nIndex + 1];
  m_nIndex += 2;
  return true;
}

bool LibraryFile::Get(MoveNode& node) {
  // Cleared before reading, so that after a false return the extension bit tells ReadNodes whether
  // the first pair was there.
  node.setPos(CPoint(0, 0));
  node.clearInformation();
  BYTE pos = 0;
  BYTE info = 0;
  if (!Get(pos, info)) return false;
  node.setPosInfo(pos, info);
  if (!node.isExtension()) return true;
  BYTE high = 0;
  BYTE low = 0;
  if (!Get(high, low)) return false;
  node.setExtendedInfo(high, low);
  return true;
}

bool LibraryFile::Get(CString& text) {
  std::string bytes;
  for (;;) {
    BYTE first = 0;
    BYTE second = 0;
    if (!Get(first, second)) return false;
    // A zero in either half ends the text with the whole pair consumed, so the next Get starts on
    // a pair.
    if (first == 0) break;
    bytes += static_cast<char>(first);
    if (second == 0) break;
    bytes += static_cast<char>(second);
    if (static_cast<int>(bytes.size()) >= MAX_TEXT_BYTES) return false;
  }
  text = CString::FromGbk(bytes);
  return true;
}

void LibraryFile::PutByte(BYTE value) {
  if (m_nCount == BUFFER_SIZE) {
    m_file.Write(m_buffer, BUFFER_SIZE);
    m_nCount = 0;
  }
  m_buffer[m_nCount++] = value;
}

void LibraryFile::Put(BYTE first, BYTE second) {
  PutByte(first);
  PutByte(second);
}

void LibraryFile::Put(const MoveNode& node) {
  BYTE pos = 0;
  BYTE info = 0;
  node.getPosInfo(pos, info);
  Put(pos, info);
  if (!node.isExtension()) return;
  BYTE high = 0;
  BYTE low = 0;
  node.getExtendedInfo(high, low);
  Put(high, low);
}

void LibraryFile::Put(const CString& text) {
  // NOTE: the text ends at its first zero byte when read back, so nothing
  // after an embedded NUL is kept.
  const std::string bytes = text.ToGbk();
  // The even size keeps the nodes that follow aligned on pairs. Four Chinese characters make 8 GBK
  // bytes in a field of 10, which leaves one zero pair as the end.
  const std::size_t size = 2 * static_cast<std::size_t>(text.GetLength()) + 2;
  bool ended = false;
  for (std::size_t i = 0; i < size; ++i) {
    const BYTE value = (ended || i >= bytes.size()) ? 0 : static_cast<BYTE>(bytes[i]);
    ended = ended || value == 0;
    PutByte(value);
  }
}

bool LibraryFile::Close() {
  const UINT mode = m_nMode;
  m_nMode = MODE_NONE;
  if (!m_file.IsOpen()) return false;
  // Only a writer has bytes waiting here; after reading, m_nCount counts bytes that came from the
  // file.
  if (mode == MODE_WRITE) {
    // A failed last write leaves the file to the destructor, which discards it.
    if (m_nCount > 0 && !m_file.Write(m_buffer, static_cast<UINT>(m_nCount))) return false;
    m_nCount = 0;
  }
  return m_file.Close();
}
