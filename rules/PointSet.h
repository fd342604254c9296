#pragma once
// A set of board points, each named by its index x * 15 + y.

#include <bit>
#include <cstdint>

class PointSet {
public:
  static constexpr int kPoints = 225;

  constexpr void Add(int point) { m_words[point >> 6] |= Bit(point); }
  constexpr void Remove(int point) { m_words[point >> 6] &= ~Bit(point); }
  constexpr bool Contains(int point) const { return (m_words[point >> 6] & Bit(point)) != 0; }
  constexpr bool Intersects(const PointSet& other) const {
    return ((m_words[0] & other.m_words[0]) | (m_words[1] & other.m_words[1]) | (m_words[2] & other.m_words[2]) |
            (m_words[3] & other.m_words[3])) != 0;
  }

  // Calls visit(point) for every point in the set, lowest index first.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (int word = 0; word < kWords; ++word) {
      for (std::uint64_t bits = m_words[word]; bits != 0; bits &= bits - 1) {
        visit(word * 64 + std::countr_zero(bits));
      }
    }
  }

private:
  static constexpr int kWords = 4;
  static constexpr std::uint64_t Bit(int point) { return std::uint64_t{1} << (point & 63); }

  std::uint64_t m_words[kWords] = {};
};
