#pragma once
// A buffered binary stream over a CFile in the MFC archive layout: numbers
// little-endian, strings as a length prefix and their characters.
//
// Without exceptions: a read past the end of the file, or a string whose
// length cannot fit in what is left of it, marks the archive failed; from
// then on reads give zeros and empty strings. A failed write marks it failed
// too, and Close() then reports false.
//
// String layout: UTF-16 text is the byte 0xFF, the word 0xFFFE, then the
// length in characters (below 0xFF one byte; below 0xFFFE the byte 0xFF and a
// word; otherwise 0xFF, the word 0xFFFF and a dword), then the code units
// without a terminator. A prefix without the 0xFFFE mark announces 8-bit text
// in the ANSI code page (GBK) with the same length forms.

#include <vector>

#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

class CArchive {
public:
  enum Mode : UINT { store = 0, load = 1 };

  CArchive(CFile* file, UINT mode, UINT bufferSize = 4096);
  // Storing: what is still buffered is written, as Close() would.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return !m_bLoading; }
  bool IsFailed() const { return m_bFailed; }

  // Bytes read: count, or fewer (the archive failed) at the end of the file.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Storing: hands the buffer to the file; false when the archive failed.
  bool Flush();
  // Flushes when storing and detaches from the file, which stays open.
  bool Close();

  CArchive& operator<<(BYTE value);
  CArchive& operator<<(WORD value);
  CArchive& operator<<(DWORD value);
  CArchive& operator<<(const CString& text);
  CArchive& operator>>(BYTE& value);
  CArchive& operator>>(WORD& value);
  CArchive& operator>>(DWORD& value);
  CArchive& operator>>(CString& text);

private:
  bool Fill();
  DWORD ReadStringLength(bool& wide);
  // Bytes of the file not yet read (buffered ones included).
  ULONGLONG RemainingBytes() const;
  void Fail() { m_bFailed = true; }

  CFile* m_pFile;
  bool m_bLoading;
  bool m_bFailed = false;
  bool m_bClosed = false;
  std::vector<BYTE> m_Buffer;
  // Loading: the buffered bytes are [m_nPosition, m_nFilled).
  UINT m_nPosition = 0;
  UINT m_nFilled = 0;
  ULONGLONG m_lFileRemaining = 0;
};
