/*
 * Checks how a MoveNode packs its state into one information word and how far each setter reaches
 * beyond its own bits. Point checks differ by entry: the constructors repair a bad point, while
 * setPos, setPosInfo and assignment take it as given. Text setters also switch bits in the
 * information word, so several tests compare the whole word and not a single flag. The tests share
 * no state, and each builds its own nodes.
 */
#include "rules/MoveNode.h"

#include <gtest/gtest.h>

#include "rules/LibraryRecord.h"

namespace {

bool SamePoint(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }

TEST(MoveNodeTest, DefaultNodeIsEmpty) {
  // The point (0,0) stands for a pass, so an empty node already counts as a move and as a pass
  // move.
  MoveNode node;
  EXPECT_TRUE(SamePoint(node.getPos(), CPoint(0, 0)));
  EXPECT_EQ(node.getInformation(), 0u);
  EXPECT_EQ(node.getMatch(), 0);
  EXPECT_TRUE(node.getOneLineComment().IsEmpty());
  EXPECT_TRUE(node.getMultiLineComment().IsEmpty());
  EXPECT_TRUE(node.getBoardText().IsEmpty());
  EXPECT_EQ(node.getDown(), nullptr);
  EXPECT_EQ(node.getRight(), nullptr);
  EXPECT_TRUE(node.isMove());
  EXPECT_TRUE(node.isPassMove());
}

// Both coordinates must lie in 1 to 15, with (0,0) as the one exception. Any other point is
// replaced by (1,1) and the node is marked, so (0,5) does not pass as a half-valid point: it
// becomes (1,1) with MARK.
TEST(MoveNodeTest, PointCheckOfTheConstructor) {
  struct Case {
    CPoint given;
    CPoint kept;
    DWORD info;
  };
  const Case cases[] = {
      {CPoint(0, 0), CPoint(0, 0), 0},
      {CPoint(1, 1), CPoint(1, 1), 0},
      {CPoint(15, 15), CPoint(15, 15), 0},
      {CPoint(8, 3), CPoint(8, 3), 0},
      {CPoint(0, 5), CPoint(1, 1), MoveNode::MARK},
      {CPoint(5, 0), CPoint(1, 1), MoveNode::MARK},
      {CPoint(16, 1), CPoint(1, 1), MoveNode::MARK},
      {CPoint(1, 16), CPoint(1, 1), MoveNode::MARK},
      {CPoint(-1, 3), CPoint(1, 1), MoveNode::MARK},
      {CPoint(255, 255), CPoint(1, 1), MoveNode::MARK},
  };
  for (const Case& c : cases) {
    MoveNode node(c.given);
    EXPECT_TRUE(SamePoint(node.getPos(), c.kept)) << c.given.x << "," << c.given.y;
    EXPECT_EQ(node.getInformation(), c.info) << c.given.x << "," << c.given.y;
  }
}

// The copy constructor and assignment differ on purpose here: the first takes only point and
// information and runs the point check again, the second takes every field, links and texts
// included, with no check.
TEST(MoveNodeTest, CopyTakesPositionAndInformationOnly) {
  MoveNode down;
  MoveNode source(CPoint(4, 9));
  source.setIsStart(true);
  source.setOneLineComment(u"好棋");
  source.setBoardText(u"a");
  source.setMatch(7);
  source.setDown(&down);
  source.setRight(&down);

  MoveNode copy(source);
  EXPECT_TRUE(SamePoint(copy.getPos(), CPoint(4, 9)));
  EXPECT_EQ(copy.getInformation(), source.getInformation());
  EXPECT_EQ(copy.getMatch(), 0);
  EXPECT_TRUE(copy.getOneLineComment().IsEmpty());
  EXPECT_TRUE(copy.getBoardText().IsEmpty());
  EXPECT_EQ(copy.getDown(), nullptr);
  EXPECT_EQ(copy.getRight(), nullptr);

  // setPos has no point check; the copy has.
  source.setPos(CPoint(20, 2));
  // The point (20,2) is outside the board, so the copy falls back to (1,1) and gains the MARK bit
  // that the source lacks.
  MoveNode checked(source);
  EXPECT_TRUE(SamePoint(checked.getPos(), CPoint(1, 1)));
  EXPECT_TRUE(checked.isMark());

  MoveNode assigned;
  assigned = source;
  EXPECT_TRUE(SamePoint(assigned.getPos(), CPoint(20, 2)));
  EXPECT_EQ(assigned.getInformation(), source.getInformation());
  EXPECT_EQ(assigned.getMatch(), 7);
  EXPECT_EQ(assigned.getOneLineComment(), CString(u"好棋"));
  EXPECT_EQ(assigned.getBoardText(), CString(u"a"));
  EXPECT_EQ(assigned.getDown(), &down);
  EXPECT_EQ(assigned.getRight(), &down);
}

// Growing the array must not go through the copy constructor alone, since that would lose the
// texts and match values. Node 199, for example, has x = 1 + 199 % 15 = 5 and still carries match
// 199.
TEST(MoveNodeTest, ArrayGrowthKeepsWholeNodes) {
  MoveNodeArray nodes;
  for (int i = 0; i < 200; ++i) {
    MoveNode node(CPoint(1 + i % 15, 1 + i / 15 % 15));
    node.setOneLineComment(CString(u"第") + CString(char16_t(u'0' + i % 10)));
    node.setMatch(static_cast<BYTE>(i));
    nodes.Add(node);
  }
  ASSERT_EQ(nodes.m_nElementCount, 200);
  for (int i = 0; i < 200; ++i) {
    const MoveNode& node = nodes.GetAt(i);
    EXPECT_EQ(node.getPos().x, 1 + i % 15);
    EXPECT_EQ(node.getMatch(), i);
    EXPECT_EQ(node.getOneLineComment(), CString(u"第") + CString(char16_t(u'0' + i % 10)));
  }
}

TEST(MoveNodeTest, SetPosClearsTheNoMoveBit) {
  MoveNode node;
  node.setIsMove(false);
  EXPECT_FALSE(node.isMove());
  // The point is still (0,0), yet a node without a move is no pass either: the bit is looked at as
  // well as the point.
  EXPECT_FALSE(node.isPassMove());
  node.setPos(CPoint(3, 3));
  EXPECT_TRUE(node.isMove());
  EXPECT_FALSE(node.isPassMove());
}

// The low half of the byte is x and the high half is y - 1, so 0x78 gives x = 8 and y = 7 + 1 = 8.
// The byte 0x00 is the pass and not (0,1). Decoding accepts points off the board, such as 0xF5 as
// (5,16), but encoding turns those into 0x00, so they do not survive a round trip.
TEST(MoveNodeTest, PositionBytes) {
  struct Case {
    BYTE pos;
    CPoint point;
    BYTE encoded;
  };
  const Case cases[] = {
      {0x00, CPoint(0, 0), 0x00},   {0x01, CPoint(1, 1), 0x01},  {0x0F, CPoint(15, 1), 0x0F},
      {0x78, CPoint(8, 8), 0x78},   {0xE1, CPoint(1, 15), 0xE1}, {0xEF, CPoint(15, 15), 0xEF},
      {0x10, CPoint(0, 2), 0x00},   {0xF0, CPoint(0, 16), 0x00}, {0xF5, CPoint(5, 16), 0x00},
  };
  for (const Case& c : cases) {
    MoveNode node;
    node.setPosInfo(c.pos, 0x44);
    EXPECT_TRUE(SamePoint(node.getPos(), c.point)) << int(c.pos);
    // A start value that no case expects shows that getPosInfo really writes the byte.
    BYTE pos = 0xAA;
    BYTE info = 0;
    node.getPosInfo(pos, info);
    EXPECT_EQ(pos, c.encoded) << int(c.pos);
    EXPECT_EQ(info, 0x44);
  }
}

TEST(MoveNodeTest, InformationBytesKeepTheirHalves) {
  MoveNode node;
  node.setExtendedInfo(0xA5, 0x5A);
  node.setPosInfo(0x22, 0x81);
  // The extended bytes sit above the low one: 0xA5, 0x5A and 0x81 join to 0xA55A81. Each setter
  // replaces its own part and leaves the other standing.
  EXPECT_EQ(node.getInformation(), 0xA55A81u);
  BYTE high = 0;
  BYTE low = 0;
  node.getExtendedInfo(high, low);
  EXPECT_EQ(high, 0xA5);
  EXPECT_EQ(low, 0x5A);
  node.setExtendedInfo(0x00, 0x01);
  EXPECT_EQ(node.getInformation(), 0x000181u);
  node.clearInformation();
  EXPECT_EQ(node.getInformation(), 0u);
}

// The whole word is compared with the mask, so an accessor that touches a neighbouring bit fails.
// The move accessor is inverted because the stored bit means "no move": setIsMove(false) sets it.
TEST(MoveNodeTest, EachBitAccessorOwnsItsBit) {
  struct Case {
    const char* name;
    DWORD mask;
    void (MoveNode::*set)(bool);
    bool (MoveNode::*is)() const;
    bool inverted;
  };
  const Case cases[] = {
      {"extension", MoveNode::EXTENSION, &MoveNode::setIsExtension, &MoveNode::isExtension, false},
      {"move", MoveNode::NO_MOVE, &MoveNode::setIsMove, &MoveNode::isMove, true},
      {"start", MoveNode::START, &MoveNode::setIsStart, &MoveNode::isStart, false},
      {"mark", MoveNode::MARK, &MoveNode::setIsMark, &MoveNode::isMark, false},
      {"right", MoveNode::RIGHT, &MoveNode::setIsRight, &MoveNode::isRight, false},
      {"down", MoveNode::DOWN, &MoveNode::setIsDown, &MoveNode::isDown, false},
  };
  for (const Case& c : cases) {
    MoveNode node;
    (node.*c.set)(!c.inverted);
    EXPECT_EQ(node.getInformation(), c.mask) << c.name;
    EXPECT_TRUE((node.*c.is)() != c.inverted) << c.name;
    (node.*c.set)(c.inverted);
    EXPECT_EQ(node.getInformation(), 0u) << c.name;
    EXPECT_TRUE((node.*c.is)() == c.inverted) << c.name;
  }
}

TEST(MoveNodeTest, InformationLeavesOutTheTreeLinks) {
  MoveNode node;
  node.setIsRight(true);
  node.setIsDown(true);
  // RIGHT and DOWN only describe the shape of the tree, so they do not make a node count as
  // carrying information.
  EXPECT_FALSE(node.isInformation());
  node.setExtendedInfo(0x80, 0);
  EXPECT_TRUE(node.isInformation());
  node.clearInformation();
  node.setIsStart(true);
  EXPECT_TRUE(node.isInformation());
}

TEST(MoveNodeTest, CommentsDriveTheCommentBits) {
  MoveNode node;
  node.setPosInfo(0x11, MoveNode::OLD_COMMENT);
  EXPECT_TRUE(node.isOldComment());
  node.setOneLineComment(u"一");
  // Setting a text replaces the old comment bit with the new one. The new bit is shared by both
  // kinds of comment and goes only when both texts are empty.
  EXPECT_EQ(node.getInformation(), MoveNode::NEW_COMMENT);
  EXPECT_TRUE(node.isOneLineComment());
  EXPECT_FALSE(node.isMultiLineComment());
  node.setMultiLineComment(u"二\r\n三");
  node.setOneLineComment(CString());
  EXPECT_EQ(node.getInformation(), MoveNode::NEW_COMMENT) << "the multi-line comment remains";
  node.setMultiLineComment(CString());
  EXPECT_EQ(node.getInformation(), 0u);

  node.setPosInfo(0x11, MoveNode::OLD_COMMENT);
  // Either value of setIsNewComment drops the old comment bit, so the two are never left set
  // together by it.
  node.setIsNewComment(true);
  EXPECT_EQ(node.getInformation(), MoveNode::NEW_COMMENT);
  node.setPosInfo(0x11, MoveNode::OLD_COMMENT | MoveNode::NEW_COMMENT);
  node.setIsNewComment(false);
  EXPECT_EQ(node.getInformation(), 0u);
}

TEST(MoveNodeTest, BoardTextDrivesTheExtension) {
  MoveNode node;
  node.setBoardText(u"A");
  // The extension bit follows the board text bit by itself, whether that is set through the text
  // or directly.
  EXPECT_EQ(node.getInformation(), MoveNode::BOARD_TEXT | MoveNode::EXTENSION);
  node.setBoardText(CString());
  EXPECT_EQ(node.getInformation(), 0u);
  node.setIsBoardText(true);
  EXPECT_EQ(node.getInformation(), MoveNode::BOARD_TEXT | MoveNode::EXTENSION);
  node.setExtendedInfo(0x02, 0x01);
  node.setIsBoardText(false);
  EXPECT_EQ(node.getInformation(), 0x020000u | MoveNode::EXTENSION) << "another high bit keeps the extension";
}

}  // namespace
