#pragma once
// A game's move list as a single-branch ".lib" record: what the save and
// open commands of the game window and the record browser call.
//
// Written: the header (version 3.4), a (0, 0) node first unless the first
// entry is the centre, a node at (x + 1, y + 1) for each stone, and for a
// pass a node at (1, 1) with the mark bit and the one-line comment "放弃一手"
// followed by that text. Letter marks are not written.
//
// Read: (0, 0) nodes are skipped; a node with a comment bit (new or old) is
// followed by one text, a node with the board-text bit by one more; the
// writer's pass node reads back as a pass; node i is Black's when i is even.

#include "containers/CDArray.h"
#include "rules/MoveNode.h"
#include "rules/RenjuTypes.h"

using MoveNodeArray = CDArray<MoveNode, MoveNode&>;

class LibraryRecord {
public:
  enum SaveResult {
    SAVED,
    // The file could not be created; the target is untouched.
    NOT_CREATED,
    // A move list that is no game, or a write that failed; the target is untouched.
    NOT_SAVED,
  };
  enum LoadResult {
    LOADED,
    // Not opened, or its header refused: ends the command without a message.
    UNREADABLE,
    // A node off the board, cut short, a text past the end, or moves no game can have.
    CORRUPT,
    // A node with the down bit: the file holds more than one branch.
    BRANCHED,
  };

  static SaveResult Save(const CString& path, const CDArray<tagStoneInfo>& moves);
  // On LOADED, moves (and nodes when given: every node but the (0, 0) ones,
  // with their texts) hold the record; otherwise both are empty.
  static LoadResult Load(const CString& path, CDArray<tagStoneInfo>& moves, MoveNodeArray* nodes = nullptr);
  // The message for a failed load, nullptr when there is none to show.
  static LPCTSTR GetMessageText(LoadResult result);
  // The comment that marks the writer's pass node.
  static LPCTSTR GetPassComment();
  static bool IsPassNode(const MoveNode& node);
};
