#include "rules/LinePattern.h"

#include <atomic>

#include "rules/CForbiddenPointFinder.h"

namespace {

// Worked-out patterns, packed; 0 while not yet known. Every thread that
// works one out writes the same value.
std::atomic<std::uint16_t> g_known[LinePattern::kWindows];

constexpr std::uint16_t kKnownBit = 0x8000;

std::uint16_t Pack(const LinePattern& p) {
  return std::uint16_t(kKnownBit | p.run | p.fours << 2 | p.threeEndMinus << 4 | p.threeEndPlus << 8);
}

LinePattern Unpack(std::uint16_t packed) {
  LinePattern p;
  p.run = LinePattern::Run(packed & 3);
  p.fours = std::uint8_t((packed >> 2) & 3);
  p.threeEndMinus = std::uint8_t((packed >> 4) & 15);
  p.threeEndPlus = std::uint8_t((packed >> 8) & 15);
  return p;
}

constexpr int kCentre = 7;

// With a black stone on the centre of row kCentre: the distance to the
// first point past its run towards sign when a stone there makes a
// straight four, else 0.
std::uint8_t StraightFourEnd(CForbiddenPointFinder& finder, int sign) {
  int x = kCentre + sign;
  while (finder.m_nBoard[x][kCentre] == CForbiddenPointFinder::BLACKSTONE) x += sign;
  if (finder.m_nBoard[x][kCentre] != CForbiddenPointFinder::EMPTYSTONE) return 0;
  const bool straight = finder.IsOpenFourInDirection(x, kCentre, CForbiddenPointFinder::BLACKSTONE, 1) == 1;
  return straight ? std::uint8_t(sign * (x - kCentre)) : 0;
}

// Lays the window out along row kCentre of an otherwise empty board,
// closed points as white stones, and asks the tests about direction 1.
LinePattern WorkOut(int window) {
  CForbiddenPointFinder finder;
  for (int digit = 0; digit < 10; ++digit, window /= 3) {
    const int x = kCentre + (digit < 5 ? digit - 5 : digit - 4);
    const int cell = window % 3;
    finder.m_nBoard[x][kCentre] = cell == 0   ? CForbiddenPointFinder::EMPTYSTONE
                                  : cell == 1 ? CForbiddenPointFinder::BLACKSTONE
                                              : CForbiddenPointFinder::WHITESTONE;
  }
  LinePattern p;
  if (finder.IsFiveInDirection(kCentre, kCentre, 1)) {
    p.run = LinePattern::kFive;
  } else if (finder.IsOverline(kCentre, kCentre)) {
    p.run = LinePattern::kLong;
  }
  if (p.run != LinePattern::kFourOrLess) return p;
  if (finder.IsOpenFourInDirection(kCentre, kCentre, CForbiddenPointFinder::BLACKSTONE, 1) == 2) {
    p.fours = 2;
  } else if (finder.IsFourInDirection(kCentre, kCentre, 1)) {
    p.fours = 1;
  }
  finder.m_nBoard[kCentre][kCentre] = CForbiddenPointFinder::BLACKSTONE;
  p.threeEndMinus = StraightFourEnd(finder, -1);
  p.threeEndPlus = StraightFourEnd(finder, +1);
  return p;
}

}  // namespace

LinePattern LinePattern::Of(int window) {
  std::uint16_t packed = g_known[window].load(std::memory_order_relaxed);
  if (packed == 0) {
    packed = Pack(WorkOut(window));
    g_known[window].store(packed, std::memory_order_relaxed);
  }
  return Unpack(packed);
}
