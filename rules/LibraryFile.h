#pragma once
// Buffered reading and writing of a ".lib" record file: the 20-byte header,
// then byte pairs (nodes) and texts, through a 1024-byte buffer.
//
// Header: 0xFF "RenLib" 0xFF, major version (3), minor version (0 or 4),
// ten bytes 0xFF. Node: position byte, information bits 0..7; with the
// extension bit, a second pair of bits 16..23 and 8..15. Text: GBK bytes
// padded with zero bytes to 2 * n + 2 bytes, n the UTF-16 length.

#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class MoveNode;

class LibraryFile {
public:
  static constexpr int BUFFER_SIZE = 1024;
  static constexpr int HEADER_SIZE = 20;
  static constexpr UINT MODE_NONE = static_cast<UINT>(-1);
  static constexpr UINT MODE_READ = CFile::modeRead;
  static constexpr UINT MODE_WRITE = CFile::modeCreate | CFile::modeWrite;
  // The newest version read: major * 100 + minor.
  static constexpr int NEWEST_VERSION = 304;
  // A text read back longer than this is refused.
  static constexpr int MAX_TEXT_BYTES = 0x10000;

  LibraryFile();
  virtual ~LibraryFile() = default;
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;

  bool OpenRead(const CString& path) { return Open(path, MODE_READ); }
  bool OpenWrite(const CString& path) { return Open(path, MODE_WRITE); }
  bool Open(const CString& path, UINT mode);

  bool CheckVersion();
  void WriteHeader(bool zero);

  bool Get(BYTE& first, BYTE& second);
  bool Get(MoveNode& node);
  // A text up to its first zero byte, read in whole pairs; false when it
  // runs past the end of the file or past MAX_TEXT_BYTES.
  bool Get(CString& text);
  void Put(BYTE first, BYTE second);
  void Put(const MoveNode& node);
  void Put(const CString& text);

  // Failures are not reported to the user; the result tells whether a
  // written file replaced its target.
  bool Close();

  CString GetFilePath() const { return m_file.GetFilePath(); }
  // "major.minor" of the header read, empty before CheckVersion.
  CString GetVersion() const { return m_strVersion; }

private:
  void PutByte(BYTE value);
  bool Fill();

  CFile m_file;
  BYTE m_buffer[BUFFER_SIZE];
  int m_nIndex = 0;
  int m_nCount = 0;
  UINT m_nMode = MODE_NONE;
  CString m_strVersion;
  BYTE m_cbMajorVersion = 0;
  BYTE m_cbMinorVersion = 0;
};
