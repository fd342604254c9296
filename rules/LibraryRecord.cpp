/*
 * Turns a move list into a chain of nodes in a library file and back. Save checks the list before
 * it creates the file, then writes a node for each stone or pass. Load reads nodes to the end of
 * the file, takes each move's colour from its place in the list, and puts the finished list
 * through the same IsRecordable check. Both sides rely on a node's texts following it directly.
 */
#include "rules/LibraryRecord.h"

#include "rules/LibraryFile.h"
#include "rules/MoveListCheck.h"

namespace {

constexpr BYTE kCentre = 7;

// The node's texts, in the order they follow it.
bool ReadTexts(LibraryFile& file, MoveNode& node) {
  if (node.isNewComment() || node.isOldComment()) {
    CString comment;
    if (!file.Get(comment)) return false;
    node.setOneLineComment(comment);
  }
  if (node.isBoardText()) {
    CString text;
    if (!file.Get(text)) return false;
    node.setBoardText(text);
  }
  return true;
}

LibraryRecord::LoadResult ReadNodes(LibraryFile& file, CDArray<tagStoneInfo>& moves, MoveNodeArray* nodes) {
  for (;;) {
    MoveNode node;
    if (!file.Get(node)) {
      // The extension bit was read but its pair is missing.
      return node.isExtension() ? LibraryRecord::CORRUPT : LibraryRecord::LOADED;
    }
    const CPoint pos = node.getPos();
    if (!(pos.x == 0 && pos.y == 0)) {
      if (!MoveNode::IsBoardPoint(pos)) return LibraryRecord::CORRUPT;
      if (node.isDown()) return LibraryRecord::BRANCHED;
    }
    // Texts are read even for a (0, 0) node that is then skipped, or their bytes would be taken
    // for nodes. IsPassNode below also needs the comment in place.
    if (!ReadTexts(file, node)) return LibraryRecord::CORRUPT;
    if (pos.x == 0 && pos.y == 0) continue;
    if (moves.m_nElementCount >= MoveListCheck::MAX_ENTRIES) return LibraryRecord::CORRUPT;

    // Passes count as turns: with three entries read, the next one is White's.
    const bool black = moves.m_nElementCount % 2 == 0;
    tagStoneInfo move{};
    if (LibraryRecord::IsPassNode(node)) {
      move.kind = black ? PASS_BLACK : PASS_WHITE;
    } else {
      move.x = static_cast<BYTE>(pos.x - 1);
      move.y = static_cast<BYTE>(pos.y - 1);
      move.kind = black ? STONE_BLACK : STONE_WHITE;
    }
    moves.Add(move);
    // Added together with its move, so a node and its move share an index.
    if (nodes != nullptr) nodes->Add(node);
  }
}

}  // namespace

LPCTSTR LibraryRecord::GetPassComment() { return u"放弃一手"; }

bool LibraryRecord::IsPassNode(const MoveNode& node) {
  const CPoint pos = node.getPos();
  // The comment is what separates a pass from a marked stone on the same corner.
  return node.isMark() && pos.x == 1 && pos.y == 1 && node.getOneLineComment() == GetPassComment();
}

LibraryRecord::SaveResult LibraryRecord::Save(const CString& path, const CDArray<tagStoneInfo>& moves) {
  if (!MoveListCheck::IsRecordable(moves)) return NOT_SAVED;
  LibraryFile file;
  if (!file.OpenWrite(path)) return NOT_CREATED;
  file.WriteHeader(false);
  for (int i = 0; i < moves.m_nElementCount; ++i) {
    const tagStoneInfo& move = moves.m_pData[i];
    if (i == 0 && !(move.x == kCentre && move.y == kCentre)) file.Put(MoveNode());
    if (move.kind == STONE_BLACK || move.kind == STONE_WHITE) {
      // Node coordinates start at 1, so the centre (7, 7) is written as (8, 8) and (0, 0) stays
      // free for a node without a move.
      file.Put(MoveNode(CPoint(move.x + 1, move.y + 1)));
    } else if (move.kind == PASS_BLACK || move.kind == PASS_WHITE) {
      // Off the board on purpose: the node becomes (1, 1) with the mark bit.
      MoveNode pass(CPoint(255, 255));
      pass.setOneLineComment(GetPassComment());
      file.Put(pass);
      file.Put(pass.getOneLineComment());
    }
  }
  // Close writes the bytes still in the buffer, so the save is not complete until it succeeds.
  return file.Close() ? SAVED : NOT_SAVED;
}

LibraryRecord::LoadResult LibraryRecord::Load(const CString& path, CDArray<tagStoneInfo>& moves,
                                              MoveNodeArray* nodes) {
  moves.RemoveAll();
  if (nodes != nullptr) nodes->RemoveAll();
  LibraryFile file;
  if (!file.OpenRead(path) || !file.CheckVersion()) return UNREADABLE;
  LoadResult result = ReadNodes(file, moves, nodes);
  file.Close();
  if (result == LOADED && !MoveListCheck::IsRecordable(moves)) result = CORRUPT;
  // A failure partway leaves moves already added; both lists are emptied so that no partial game
  // reaches the caller.
  if (result != LOADED) {
    moves.RemoveAll();
    if (nodes != nullptr) nodes->RemoveAll();
  }
  return result;
}

LPCTSTR LibraryRecord::GetMessageText(LoadResult result) {
  switch (result) {
    case CORRUPT:
      return u"读取文件错误!";
    case BRANCHED:
      return u"本棋盘只能打开单分支的lib文件!";
    default:
      return nullptr;
  }
}
