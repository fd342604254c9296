// The sort of the list controls: stable for real orderings, a permutation
// for any comparison at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "platform/win32/TolerantSort.h"

namespace {

// Compares TolerantSort with std::stable_sort for a strict ordering, then feeds it constant,
// random and inconsistent comparisons and checks that no element is lost or doubled.
TEST(TolerantSortTest, SortsStablyWithAStrictOrdering) {
  std::vector<std::pair<int, int>> items;
  std::mt19937 engine(3);
  // Twenty keys for 1000 items force many ties, and the index in second shows whether equal items
  // kept their order.
  for (int i = 0; i < 1000; ++i) items.emplace_back(int(engine() % 20), i);
  auto expected = items;
  std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // The predicate tells whether a belongs after b, the reverse of the one std::stable_sort takes.
  TolerantSort(items, [](auto& a, auto& b) { return a.first > b.first; });
  EXPECT_EQ(items, expected);
}

TEST(TolerantSortTest, AnyComparisonGivesAPermutation) {
  std::mt19937 engine(11);
  const std::function<bool(int, int)> comparisons[] = {
      [](int, int) { return true; },
      [](int, int) { return false; },
      [&](int, int) { return engine() % 2 == 0; },
      [](int a, int b) { return (a * 7 + b) % 5 < 2; },
  };
  for (std::size_t size : {0u, 1u, 2u, 3u, 17u, 256u, 1001u}) {
    for (const auto& after : comparisons) {
      std::vector<int> items(size);
      std::iota(items.begin(), items.end(), 0);
      TolerantSort(items, after);
      ASSERT_EQ(items.size(), size);
      // Sorting a permutation of 0 to size - 1 must give each value at its own index.
      std::sort(items.begin(), items.end());
      for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(items[i], int(i));
    }
  }
}

}  // namespace
