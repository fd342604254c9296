#pragma once
// One node of a ".lib" record tree: a board point, information bits and the
// node's texts. Points are board coordinates + 1 (1..15); (0, 0) is no point.

#include "platform/mfc/CPoint.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class MoveNode {
public:
  // Information bits.
  static constexpr DWORD EXTENSION = 0x000001;
  static constexpr DWORD NO_MOVE = 0x000002;
  static constexpr DWORD START = 0x000004;
  static constexpr DWORD NEW_COMMENT = 0x000008;
  static constexpr DWORD MARK = 0x000010;
  static constexpr DWORD OLD_COMMENT = 0x000020;
  static constexpr DWORD RIGHT = 0x000040;
  static constexpr DWORD DOWN = 0x000080;
  static constexpr DWORD BOARD_TEXT = 0x000100;
  // Every bit but the two tree links.
  static constexpr DWORD INFORMATION = 0xFFFF3F;

  MoveNode();
  explicit MoveNode(CPoint pos);
  // Takes position and information only.
  MoveNode(MoveNode& node);
  // NOTE: CDArray relocates its elements by moving them; unlike the copy, a
  // move keeps the whole node.
  MoveNode(MoveNode&& node) noexcept;
  MoveNode& operator=(const MoveNode& node);
  virtual ~MoveNode() = default;

  void setPos(CPoint pos);
  CPoint getPos() const { return m_Pos; }
  void setPosInfo(BYTE pos, BYTE info);
  void getPosInfo(BYTE& pos, BYTE& info) const;
  void setExtendedInfo(BYTE high, BYTE low);
  void getExtendedInfo(BYTE& high, BYTE& low) const;
  DWORD getInformation() const { return m_nInfo; }

  void clearInformation() { m_nInfo = 0; }
  bool isInformation() const { return isValue(INFORMATION); }
  bool isExtension() const { return isValue(EXTENSION); }
  void setIsExtension(bool value) { setIsValue(value, EXTENSION); }
  bool isMove() const { return !isValue(NO_MOVE); }
  void setIsMove(bool value) { setIsValue(!value, NO_MOVE); }
  bool isStart() const { return isValue(START); }
  void setIsStart(bool value) { setIsValue(value, START); }
  bool isNewComment() const { return isValue(NEW_COMMENT); }
  void setIsNewComment(bool value);
  bool isMark() const { return isValue(MARK); }
  void setIsMark(bool value) { setIsValue(value, MARK); }
  bool isOldComment() const { return isValue(OLD_COMMENT); }
  bool isRight() const { return isValue(RIGHT); }
  void setIsRight(bool value) { setIsValue(value, RIGHT); }
  bool isDown() const { return isValue(DOWN); }
  void setIsDown(bool value) { setIsValue(value, DOWN); }
  bool isBoardText() const { return isValue(BOARD_TEXT); }
  void setIsBoardText(bool value);
  bool isPassMove() const { return isMove() && m_Pos.x == 0 && m_Pos.y == 0; }

  void setOneLineComment(const CString& text);
  void setMultiLineComment(const CString& text);
  bool isOneLineComment() const { return !m_strOneLineComment.IsEmpty(); }
  bool isMultiLineComment() const { return !m_strMultiLineComment.IsEmpty(); }
  CString getOneLineComment() const { return m_strOneLineComment; }
  CString getMultiLineComment() const { return m_strMultiLineComment; }
  void setBoardText(const CString& text);
  CString getBoardText() const { return m_strBoardText; }

  void setMatch(BYTE match) { m_cbMatch = match; }
  BYTE getMatch() const { return m_cbMatch; }
  void setDown(MoveNode* node) { m_pDown = node; }
  MoveNode* getDown() const { return m_pDown; }
  void setRight(MoveNode* node) { m_pRight = node; }
  MoveNode* getRight() const { return m_pRight; }

  // The file's position byte: (y - 1) * 16 + x, 0 for no point.
  static BYTE EncodePos(CPoint pos);
  static CPoint DecodePos(BYTE pos);
  static bool IsBoardPoint(CPoint pos) { return pos.x >= 1 && pos.x <= 15 && pos.y >= 1 && pos.y <= 15; }

private:
  bool isValue(DWORD mask) const { return (m_nInfo & mask) != 0; }
  void setIsValue(bool value, DWORD mask);
  void checkExtension();
  // A position off the board becomes (1, 1) marked as a move with a mark.
  void checkPoint();
  void checkComments();

  CPoint m_Pos;
  DWORD m_nInfo = 0;
  BYTE m_cbMatch = 0;
  CString m_strOneLineComment;
  CString m_strMultiLineComment;
  CString m_strBoardText;
  MoveNode* m_pDown = nullptr;
  MoveNode* m_pRight = nullptr;
};
