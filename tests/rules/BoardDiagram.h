#pragma once
// Board positions written as small text diagrams for the rules tests.
//
// A diagram is a window of the board: row r is y = oy + r, column c is
// x = ox + c. '.' is an empty point, 'X' a black stone, 'O' a white stone;
// any other character marks an empty point that the test names (for
// example '#' "must be forbidden", '+' "must not be", '*' "play here").

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/CForbiddenPointFinder.h"
#include "rules/CGameLogic.h"

struct DiagramPoint {
  int x;
  int y;
  char mark;
};

struct ParsedDiagram {
  std::vector<DiagramPoint> black;
  std::vector<DiagramPoint> white;
  std::vector<DiagramPoint> marks;

  std::vector<DiagramPoint> Marked(char mark) const {
    std::vector<DiagramPoint> found;
    for (const DiagramPoint& p : marks) {
      if (p.mark == mark) found.push_back(p);
    }
    return found;
  }
  // The one point with this mark (a test failure when there is not exactly one).
  DiagramPoint Only(char mark) const {
    const std::vector<DiagramPoint> found = Marked(mark);
    EXPECT_EQ(found.size(), 1u) << "diagram needs exactly one '" << mark << "'";
    return found.empty() ? DiagramPoint{0, 0, mark} : found.front();
  }
};

inline ParsedDiagram ParseDiagram(const std::vector<std::string>& rows, int ox = 3, int oy = 3) {
  ParsedDiagram parsed;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const char ch = rows[r][c];
      if (ch == ' ') continue;
      const DiagramPoint point{ox + c, oy + r, ch};
      if (!CForbiddenPointFinder::OnBoard(point.x, point.y)) {
        ADD_FAILURE() << "diagram point off the board at row " << r << " column " << c;
        continue;
      }
      if (ch == '.') continue;
      if (ch == 'X') {
        parsed.black.push_back(point);
      } else if (ch == 'O') {
        parsed.white.push_back(point);
      } else {
        parsed.marks.push_back(point);
      }
    }
  }
  return parsed;
}

// Puts the diagram's stones straight on the finder's board and scans.
inline void LoadFinder(CForbiddenPointFinder& finder, const ParsedDiagram& diagram) {
  finder.Clear();
  for (const DiagramPoint& p : diagram.black) finder.m_nBoard[p.x][p.y] = CForbiddenPointFinder::BLACKSTONE;
  for (const DiagramPoint& p : diagram.white) finder.m_nBoard[p.x][p.y] = CForbiddenPointFinder::WHITESTONE;
  finder.ScanForbiddenPoints();
}

// Plays the diagram's stones into the rules engine, black and white in turn
// while both have stones left. A set-up stone may itself land on a forbidden
// point (which empties the list), so the list is rescanned at the end: the
// position is then as after a stone that ended nothing.
inline void LoadLogic(CGameLogic& logic, const ParsedDiagram& diagram) {
  logic.InitGameLogic();
  const std::size_t n = std::max(diagram.black.size(), diagram.white.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i < diagram.black.size()) {
      const DiagramPoint& p = diagram.black[i];
      EXPECT_NE(logic.PlaceStone(BYTE(p.x), BYTE(p.y), STONE_BLACK), 0);
    }
    if (i < diagram.white.size()) {
      const DiagramPoint& p = diagram.white[i];
      EXPECT_NE(logic.PlaceStone(BYTE(p.x), BYTE(p.y), STONE_WHITE), 0);
    }
  }
  logic.m_ForbiddenPointFinder.ScanForbiddenPoints();
}
