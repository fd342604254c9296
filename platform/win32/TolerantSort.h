#pragma once
// A stable merge sort that needs nothing of its comparison: every merge step
// takes one element from one of two runs, so a comparison that is not a
// strict weak ordering (always "less", random, inconsistent) still yields a
// permutation of the input, never a crash or a lost element.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// after(a, b) is true when a must come after b; equal elements keep order.
template <typename T, typename After>
void TolerantSort(std::vector<T>& items, After after) {
  const std::size_t count = items.size();
  if (count < 2) return;
  std::vector<T> buffer(count);
  std::vector<T>* from = &items;
  std::vector<T>* to = &buffer;
  for (std::size_t width = 1; width < count; width *= 2) {
    for (std::size_t start = 0; start < count; start += 2 * width) {
      const std::size_t middle = std::min(start + width, count);
      const std::size_t end = std::min(start + 2 * width, count);
      std::size_t left = start;
      std::size_t right = middle;
      std::size_t out = start;
      while (left < middle && right < end)
        (*to)[out++] = after((*from)[left], (*from)[right]) ? std::move((*from)[right++]) : std::move((*from)[left++]);
      while (left < middle) (*to)[out++] = std::move((*from)[left++]);
      while (right < end) (*to)[out++] = std::move((*from)[right++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}
