/*
 * Stores each cell four times, once per direction, as bits in line masks, so that a point's
 * surroundings come out with shifts instead of a walk over the board. kPlaces maps a point to its
 * line and position in each direction. Clear closes everything beyond the board, and Set touches
 * only bits of board points, so that border stays in place.
 */
#include "rules/LineBoard.h"

#include <array>

namespace {

constexpr int kSize = 15;
constexpr int kPoints = kSize * kSize;
constexpr int kPad = 5;

// Where a point lies in each direction: its line, and its position along
// the line, which grows as the direction's steps are taken.
struct LinePlace {
  std::uint8_t line;
  std::uint8_t pos;
};

constexpr LinePlace PlaceOf(int x, int y, int dir) {
  switch (dir) {
    case 0: return {std::uint8_t(y), std::uint8_t(x)};                // (+1, 0)
    case 1: return {std::uint8_t(x), std::uint8_t(y)};                // (0, +1)
    case 2: return {std::uint8_t(x - y + kSize - 1), std::uint8_t(x)};  // (+1, +1)
    default: return {std::uint8_t(x + y), std::uint8_t(x)};           // (+1, -1)
  }
}

constexpr auto kPlaces = [] {
  std::array<std::array<LinePlace, kPoints>, 4> places{};
  for (int dir = 0; dir < 4; ++dir) {
    for (int x = 0; x < kSize; ++x) {
      for (int y = 0; y < kSize; ++y) places[dir][x * kSize + y] = PlaceOf(x, y, dir);
    }
  }
  return places;
}();

// The base-3 value of ten binary digits.
constexpr auto kBase3 = [] {
  std::array<std::uint16_t, 1024> values{};
  for (int bits = 0; bits < 1024; ++bits) {
    int value = 0;
    for (int i = 9; i >= 0; --i) value = value * 3 + ((bits >> i) & 1);
    values[bits] = std::uint16_t(value);
  }
  return values;
}();

// The eleven bits of a window without its centre.
constexpr std::uint32_t AroundCentre(std::uint32_t window) { return (window & 0x1F) | ((window >> 1) & 0x3E0); }

}  // namespace

void LineBoard::Clear() {
  for (int dir = 0; dir < 4; ++dir) {
    for (int line = 0; line < kLines; ++line) {
      m_black[dir][line] = 0;
      // Everything starts closed and only board points are opened below, so the space past the
      // ends of a short diagonal reads as closed too.
      m_closed[dir][line] = ~std::uint32_t{0};
    }
    for (int point = 0; point < kPoints; ++point) {
      const LinePlace place = kPlaces[dir][point];
      m_closed[dir][place.line] &= ~(std::uint32_t{1} << (place.pos + kPad));
    }
  }
}

void LineBoard::Set(int point, Cell cell) {
  for (int dir = 0; dir < 4; ++dir) {
    const LinePlace place = kPlaces[dir][point];
    const std::uint32_t bit = std::uint32_t{1} << (place.pos + kPad);
    // Both masks are rewritten, so a point is never black and closed at once; Window relies on
    // this to keep its digits at 2 or below.
    m_black[dir][place.line] = (m_black[dir][place.line] & ~bit) | (cell == kBlack ? bit : 0);
    m_closed[dir][place.line] = (m_closed[dir][place.line] & ~bit) | (cell == kWhite ? bit : 0);
  }
}

bool LineBoard::IsEmpty(int point) const {
  // One direction is enough, as Set writes all four alike.
  const LinePlace place = kPlaces[0][point];
  return (((m_black[0][place.line] | m_closed[0][place.line]) >> (place.pos + kPad)) & 1) == 0;
}

int LineBoard::Window(int point, int dir) const {
  const LinePlace place = kPlaces[dir][point];
  // The shift brings offset -5 to bit 0 and the point itself to bit 5, which AroundCentre drops.
  const std::uint32_t black = AroundCentre(m_black[dir][place.line] >> place.pos);
  const std::uint32_t closed = AroundCentre(m_closed[dir][place.line] >> place.pos);
  // A black stone at offset -1 (digit 4) adds 81 and a white one at +1 (digit 5) adds 2 * 243,
  // giving 567 when the rest is empty.
  return kBase3[black] + 2 * kBase3[closed];
}
