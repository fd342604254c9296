#pragma once
// A binary file in the MFC manner, without exceptions: failures are results.
//
// Two open modes are supported:
// - modeRead: an existing regular file, read from its start;
// - modeCreate | modeWrite: a new file that replaces the target only when it
//   is closed with every write done. The bytes go to a temporary file in the
//   target's folder, which Close() renames over the target; a failed write,
//   Abort() or destruction without Close() removes the temporary file and
//   leaves the target as it was. With shareExclusive, no other user may
//   read or write the file (mode 0600).

#include <sys/types.h>

#include <string>

#include "platform/mfc/CFileException.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class CFile {
public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    shareExclusive = 0x0010,
    modeCreate = 0x1000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Fails when a file is already open, for flags other than the two modes
  // above, or when the system refuses; error (if given) tells why.
  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  bool IsOpen() const { return m_fd >= 0; }

  // Bytes read, fewer than count only at the end of the file or on an error.
  UINT Read(void* buffer, UINT count);
  // False when not everything was written; the file then refuses to replace
  // its target on Close().
  bool Write(const void* buffer, UINT count);
  // The new position, or -1 on failure.
  LONGLONG Seek(LONGLONG offset, UINT from);
  LONGLONG SeekToBegin() { return Seek(0, begin); }
  ULONGLONG GetLength() const;
  bool SetLength(ULONGLONG length);

  // Read mode: closes. Write mode: makes the bytes durable and renames them
  // over the target; false (and the target untouched) when any write failed
  // or the rename did.
  bool Close();
  // Closes without replacing the target.
  void Abort();

  // The path given to Open (the target, not the temporary file).
  CString GetFilePath() const { return m_strFileName; }

private:
  bool OpenForReading(CFileException* error);
  bool OpenTemporary(mode_t mode, CFileException* error);
  void Discard();

  int m_fd = -1;
  bool m_bWriting = false;
  bool m_bFailed = false;
  CString m_strFileName;
  std::string m_target;
  std::string m_temporary;
};
