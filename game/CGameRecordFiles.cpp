/*
 * Moves a game record between the table and disk in one of two formats, chosen by the file's
 * extension. Saving hands the table's move array to that format's writer. Opening loads the moves
 * into a local array and, only if that succeeds, sends them off as one message; the table's own
 * moves are not changed here.
 */
#include "game/CGameRecordFiles.h"

#include "game/CDlgManualSave.h"
#include "game/CManualFileDialog.h"
#include "game/GameEngineSupport.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/WinDialog.h"
#include "rules/LibraryRecord.h"
#include "rules/ManualFile.h"

using namespace GameEngine;

namespace {

constexpr UINT kErrorIcon = 16;
constexpr UINT kErrorSeconds = 30;
// The upload buffer: 5457 moves.
constexpr int kMaxUploadBytes = 16372;

// A function-local static lives until the program ends, so the path outlasts the handler and is
// shared by its instances.
CString& LastSavePath() {
  static CString path;
  return path;
}

CString& LastOpenPath() {
  static CString path;
  return path;
}

}  // namespace

// Returns -1 only when the ".lib" writer reports something other than SAVED; a cancelled dialog,
// another extension or a failed ".cm" write returns 0.
LRESULT CGameRecordFiles::OnSaveManualFile(WPARAM, LPARAM) {
  CManualFileDialog dialog(false, u"Save", u"通用五子棋棋谱文件（*.lib)|*.lib|Kestrimo棋谱文件（*.cm)|*.cm||",
                           LastSavePath());
  if (dialog.DoModal() != IDOK) return 0;
  const CString path = dialog.GetPathName();
  LastSavePath() = path;
  const CString extension = dialog.GetFileExt();
  const CDArray<tagStoneInfo>& moves = m_Table.m_GameLogic.m_ChessManualArray;
  if (extension.CompareNoCase(u"lib") == 0) {
    return LibraryRecord::Save(path, moves) == LibraryRecord::SAVED ? 0 : -1;
  }
  if (extension.CompareNoCase(u"cm") != 0) return 0;
  // Created before the titles are asked for, so the player does not type them for a path that
  // cannot be opened.
  ManualFile file;
  if (!file.Create(path)) {
    AfxMessageBox(ManualFile::GetCreateFailedText(), MB_ICONHAND);
    return 0;
  }
  CDlgManualSave titles;
  // Here 0, not IDOK, counts as titles given; after any other result the record is still written,
  // with both texts empty.
  const bool named = titles.DoModal() == 0;
  // NOTE: a write that fails leaves the old file; the player is told, as
  // when the file cannot be made.
  if (!file.Write(moves, named ? titles.GetManualTitle() : CString(), named ? titles.GetManualInfo() : CString())) {
    AfxMessageBox(ManualFile::GetCreateFailedText(), MB_ICONHAND);
  }
  return 0;
}

LRESULT CGameRecordFiles::OnOpenManualFile(WPARAM, LPARAM) {
  // A free table, or the lecturer's running lecture (whose buttons offer it).
  const bool lecturing = m_Table.m_cbGameStatus == GS_PLAYING && m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE && !IsLookonMode();
  if ((m_Table.m_cbGameStatus != GS_FREE && !lecturing) || GetMeChairID() != m_Table.m_wCurrentUser) return 0;
  CManualFileDialog dialog(true, u"Open", u"通用五子棋棋谱文件(单分支)（*.lib）|*.lib|Kestrimo棋谱文件（*.cm)|*.cm||",
                           LastOpenPath());
  if (dialog.DoModal() != IDOK) return -1;
  const CString path = dialog.GetPathName();
  const CString extension = dialog.GetFileExt();
  LastOpenPath() = path;
  CDArray<tagStoneInfo> moves;
  if (extension.CompareNoCase(u"lib") == 0) {
    const LibraryRecord::LoadResult result = LibraryRecord::Load(path, moves);
    if (result != LibraryRecord::LOADED) {
      // A result without a text still ends in -1, only without a message.
      if (LPCTSTR text = LibraryRecord::GetMessageText(result)) ShowInformation(text, kErrorIcon, kErrorSeconds);
      return -1;
    }
  } else if (extension.CompareNoCase(u"cm") == 0) {
    const ManualFile::LoadResult result = ManualFile::Load(path, moves);
    if (result != ManualFile::LOADED) {
      AfxMessageBox(ManualFile::GetMessageText(result), MB_ICONHAND);
      return -1;
    }
  } else {
    return 0;
  }
  SendManualUpload(moves);
  return 0;
}

void CGameRecordFiles::SendManualUpload(const CDArray<tagStoneInfo>& moves) {
  // At three bytes a move, 5457 moves make 16371 bytes and pass, while 5458 make 16374 and are
  // dropped. The limit also keeps the count within the WORD it is cast to.
  const int bytes = moves.m_nElementCount * static_cast<int>(sizeof(tagStoneInfo));
  // NOTE: a record larger than the upload buffer is not sent at all rather
  // than cut.
  if (bytes > kMaxUploadBytes) return;
  SendSocketData(SUB_C_OPEN_MANUAL, moves.m_pData, static_cast<WORD>(bytes));
}
