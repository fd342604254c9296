#pragma once
// The service's own ".cm" record: an 8-byte head, the move list's entries as
// they are (stones, passes and letter marks), then the title and the
// information text in UTF-16 without terminators.
//
// Saving creates the file first (the record-title dialog runs in between)
// and writes it with Write; the target is replaced only when Write succeeds.

#include "containers/CDArray.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"
#include "rules/RenjuTypes.h"

#pragma pack(push, 1)

// Head of a ".cm" file, little-endian. The file's length is exactly
// 8 + wMoveBytes + wTitleBytes + wInfoBytes.
struct tagManualHead {
  BYTE cbVersion;      // 1
  BYTE cbReserved;     // 0
  WORD wMoveBytes;     // 3 x entries
  WORD wTitleBytes;    // 2 x title length in UTF-16 units
  WORD wInfoBytes;     // 2 x information length in UTF-16 units
};

#pragma pack(pop)

static_assert(sizeof(tagManualHead) == 8);

class ManualFile {
public:
  static constexpr BYTE VERSION = 1;
  // Texts longer than this are cut so that their byte sizes fit a WORD.
  static constexpr int MAX_TEXT_LENGTH = 0xFFFF / 2;

  enum LoadResult {
    LOADED,
    NOT_OPENED,
    // Shorter than its head, or contents that no saved game can have.
    BAD_FORMAT,
    BAD_VERSION,
    BAD_LENGTH,
  };

  ManualFile() = default;
  virtual ~ManualFile() = default;
  ManualFile(const ManualFile&) = delete;
  ManualFile& operator=(const ManualFile&) = delete;

  // Creates the file for writing; false when it cannot be.
  bool Create(const CString& path);
  // Writes the record and replaces the target; false (target untouched) for
  // a move list that is no game or a failed write.
  bool Write(const CDArray<tagStoneInfo>& moves, const CString& title, const CString& info);
  // Drops the created file, leaving the target as it was.
  void Abort() { m_file.Abort(); }

  // On LOADED, moves (and the texts when asked for) hold the record;
  // otherwise moves is empty.
  static LoadResult Load(const CString& path, CDArray<tagStoneInfo>& moves, CString* title = nullptr,
                         CString* info = nullptr);
  // The message for a failed load, nullptr for LOADED.
  static LPCTSTR GetMessageText(LoadResult result);
  // The message when Create fails.
  static LPCTSTR GetCreateFailedText();
  // The text as written: at most MAX_TEXT_LENGTH units, never ending in half
  // a surrogate pair.
  static CString CutText(const CString& text);

private:
  CFile m_file;
};
