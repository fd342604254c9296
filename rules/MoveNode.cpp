/*
 * Keeps a tree node's point, information bits and texts in step: the text setters also update the
 * bits that announce a text, and the point and copy constructors correct a point off the board.
 * The links to other nodes are plain pointers that are not freed here.
 */
#include "rules/MoveNode.h"

#include <utility>

MoveNode::MoveNode() : m_Pos(0, 0) {}

MoveNode::MoveNode(CPoint pos) : m_Pos(pos) { checkPoint(); }

// The texts, match value and links keep their defaults, so the new node is not tied to the other's
// branches.
MoveNode::MoveNode(MoveNode& node) : m_Pos(node.m_Pos), m_nInfo(node.m_nInfo) { checkPoint(); }

MoveNode::MoveNode(MoveNode&& node) noexcept
    : m_Pos(node.m_Pos),
      m_nInfo(node.m_nInfo),
      m_cbMatch(node.m_cbMatch),
      m_strOneLineComment(std::move(node.m_strOneLineComment)),
      m_strMultiLineComment(std::move(node.m_strMultiLineComment)),
      m_strBoardText(std::move(node.m_strBoardText)),
      m_pDown(node.m_pDown),
      m_pRight(node.m_pRight) {}

// Unlike the copy constructor this takes the links too, so both nodes then lead to the same
// branches.
MoveNode& MoveNode::operator=(const MoveNode& node) {
  m_Pos = node.m_Pos;
  m_nInfo = node.m_nInfo;
  m_cbMatch = node.m_cbMatch;
  m_strOneLineComment = node.m_strOneLineComment;
  m_strMultiLineComment = node.m_strMultiLineComment;
  m_strBoardText = node.m_strBoardText;
  m_pDown = node.m_pDown;
  m_pRight = node.m_pRight;
  return *this;
}

void MoveNode::setPos(CPoint pos) {
  m_Pos = pos;
  setIsValue(false, NO_MOVE);
}

// (8, 8) gives 7 * 16 + 8 = 120, and DecodePos gets back 120 % 16 = 8 and 120 / 16 + 1 = 8. The
// lowest point, (1, 1), gives 1, which leaves 0 free for no point.
BYTE MoveNode::EncodePos(CPoint pos) {
  if (!IsBoardPoint(pos)) return 0;
  return static_cast<BYTE>((pos.y - 1) * 16 + pos.x);
}

CPoint MoveNode::DecodePos(BYTE pos) {
  if (pos == 0) return CPoint(0, 0);
  return CPoint(pos % 16, pos / 16 + 1);
}

void MoveNode::setPosInfo(BYTE pos, BYTE info) {
  m_Pos = DecodePos(pos);
  // Replaces the low byte only; the extended bits above it stay.
  m_nInfo = (m_nInfo & 0xFFFF00) | info;
}

void MoveNode::getPosInfo(BYTE& pos, BYTE& info) const {
  pos = EncodePos(m_Pos);
  info = static_cast<BYTE>(m_nInfo & 0xFF);
}

void MoveNode::setExtendedInfo(BYTE high, BYTE low) {
  m_nInfo = (m_nInfo & 0xFF0000FF) | (DWORD(high) << 16) | (DWORD(low) << 8);
}

void MoveNode::getExtendedInfo(BYTE& high, BYTE& low) const {
  high = static_cast<BYTE>((m_nInfo >> 16) & 0xFF);
  low = static_cast<BYTE>((m_nInfo >> 8) & 0xFF);
}

void MoveNode::setIsNewComment(bool value) {
  setIsValue(value, NEW_COMMENT);
  // The old mark goes even when value is false.
  setIsValue(false, OLD_COMMENT);
}

void MoveNode::setIsBoardText(bool value) {
  setIsValue(value, BOARD_TEXT);
  checkExtension();
}

void MoveNode::setOneLineComment(const CString& text) {
  m_strOneLineComment = text;
  checkComments();
}

void MoveNode::setMultiLineComment(const CString& text) {
  m_strMultiLineComment = text;
  checkComments();
}

void MoveNode::setBoardText(const CString& text) {
  m_strBoardText = text;
  setIsBoardText(!text.IsEmpty());
}

void MoveNode::setIsValue(bool value, DWORD mask) {
  if (value) {
    m_nInfo |= mask;
  } else {
    m_nInfo &= ~mask;
  }
}

// EXTENSION stays set while any bit above the low byte is, so clearing BOARD_TEXT alone need not
// clear it.
void MoveNode::checkExtension() { setIsValue((m_nInfo & 0xFFFF00) != 0, EXTENSION); }

void MoveNode::checkPoint() {
  if ((m_Pos.x == 0 && m_Pos.y == 0) || IsBoardPoint(m_Pos)) return;
  m_Pos = CPoint(1, 1);
  setIsValue(false, NO_MOVE);
  setIsValue(true, MARK);
}

void MoveNode::checkComments() { setIsNewComment(isOneLineComment() || isMultiLineComment()); }
