#pragma once
// The growable array: one contiguous block, an explicit
// capacity, growth by a step, and a thrown "Arguments Exception" for a bad
// index or count, raised before anything changes.
//
// Two kinds of element:
// - plain elements (trivially default-constructible and trivially
//   destructible): new slots are zero bytes, given-up slots are zeroed;
// - class elements: constructed in place when a slot comes into use and
//   destroyed in place (then zeroed) when it is given up.
//
// NOTE: elements are relocated by a byte copy when the block grows only
// where that is sound, for trivially copyable types; for any other type
// (a CString on std::u16string keeps an inner pointer in its short-string
// buffer) the elements are move-constructed into the new block and the old
// ones destroyed. RemoveAt moves the same way.

#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CDArray {
public:
  CDArray() = default;
  CDArray(const CDArray&) = delete;
  CDArray& operator=(const CDArray&) = delete;

  virtual ~CDArray() {
    if constexpr (!kPlain) {
      for (int i = 0; i < m_nElementCount; ++i) m_pData[i].~TYPE();
    }
    Free(m_pData);
    m_pData = nullptr;
  }

// NOTE: g++ 12 at -O2 follows impossible capacities into the copies below
// (it reports writes past the new block); the sizes are checked above them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Warray-bounds"
  void Reserve(int n) {
    if (n <= m_nMaxCount) return;
    int step = m_nGrowCount;
    if (step == 0) {
      step = m_nElementCount / 8;
      if (step < 4) step = 4;
      if (step > 1024) step = 1024;
    }
    const int capacity = (n > INT_MAX - step) ? INT_MAX : n + step;
    TYPE* block = Allocate(capacity);
    const std::size_t used = std::size_t(m_nElementCount) * sizeof(TYPE);
    if constexpr (kBitwise) {
      if (used != 0) std::memcpy(static_cast<void*>(block), static_cast<const void*>(m_pData), used);
    } else {
      int made = 0;
      try {
        for (; made < m_nElementCount; ++made) {
          ::new (static_cast<void*>(block + made)) TYPE(std::move_if_noexcept(m_pData[made]));
        }
      } catch (...) {
        for (int i = 0; i < made; ++i) block[i].~TYPE();
        Free(block);
        throw;
      }
      for (int i = 0; i < m_nElementCount; ++i) m_pData[i].~TYPE();
    }
    std::memset(static_cast<void*>(reinterpret_cast<unsigned char*>(block) + used), 0,
                std::size_t(capacity) * sizeof(TYPE) - used);
    Free(m_pData);
    m_pData = block;
    m_nMaxCount = capacity;
  }
#pragma GCC diagnostic pop

  void SetSize(int n) {
    if (n < 0) Throw();
    Reserve(n);
    if (n > m_nElementCount) {
      if constexpr (!kPlain) {
        int i = m_nElementCount;
        try {
          for (; i < n; ++i) ::new (static_cast<void*>(m_pData + i)) TYPE();
        } catch (...) {
          for (int j = m_nElementCount; j < i; ++j) m_pData[j].~TYPE();
          ZeroSlots(m_nElementCount, i);
          throw;
        }
      }
    } else if (n < m_nElementCount) {
      if constexpr (!kPlain) {
        for (int i = n; i < m_nElementCount; ++i) m_pData[i].~TYPE();
      }
      ZeroSlots(n, m_nElementCount);
    }
    m_nElementCount = n;
  }

  int Add(ARG_TYPE element) {
    const int index = m_nElementCount;
    if (index < 0 || index == INT_MAX) Throw();
    if (kBitwise || (index == m_nMaxCount && Inside(element))) {
      // The element may live in the block that is about to move (or be one
      // of this array's own fields): take it first.
      TYPE copy(element);
      SetSize(index + 1);
      m_pData[index] = std::move(copy);
    } else {
      SetSize(index + 1);
      m_pData[index] = element;
    }
    return index;
  }

  // NOTE: the count grows by exactly one, so an index above the count would
  // write past the elements in use (or past the block); it throws, before
  // any change.
  void SetAtGrow(int index, ARG_TYPE element) {
    if (index < 0 || index > m_nElementCount) Throw();
    if (index == m_nElementCount) {
      Add(element);
      return;
    }
    m_pData[index] = element;
  }

  TYPE& GetAt(int index) {
    Check(index);
    return m_pData[index];
  }
  const TYPE& GetAt(int index) const {
    Check(index);
    return m_pData[index];
  }
  TYPE& ElementAt(int index) {
    Check(index);
    return m_pData[index];
  }
  const TYPE& ElementAt(int index) const {
    Check(index);
    return m_pData[index];
  }

  // Plain elements: one memory move, the freed last slot keeps its bytes.
  // Class elements (not used so by the system): moved down by assignment,
  // the last one destroyed and its slot zeroed, so nothing leaks.
  void RemoveAt(int index) {
    if (index < 0 || index >= m_nElementCount) Throw();
    const int after = m_nElementCount - index - 1;
    if constexpr (kPlain && kBitwise) {
      if (after > 0) {
        std::memmove(static_cast<void*>(m_pData + index), static_cast<const void*>(m_pData + index + 1),
                     std::size_t(after) * sizeof(TYPE));
      }
    } else {
      for (int i = index; i < m_nElementCount - 1; ++i) m_pData[i] = std::move(m_pData[i + 1]);
      m_pData[m_nElementCount - 1].~TYPE();
      ZeroSlots(m_nElementCount - 1, m_nElementCount);
    }
    --m_nElementCount;
  }

  // Class elements (not used so by the system) are destroyed first.
  void RemoveAll() {
    if (m_nElementCount <= 0) return;
    if constexpr (!kPlain) {
      for (int i = 0; i < m_nElementCount; ++i) m_pData[i].~TYPE();
    }
    ZeroSlots(0, m_nElementCount);
    m_nElementCount = 0;
  }

  int Append(const CDArray& src) {
    if (&src == this) Throw();
    if (src.m_nElementCount <= 0) return m_nElementCount;
    if (m_nElementCount > INT_MAX - src.m_nElementCount) Throw();
    Reserve(m_nElementCount + src.m_nElementCount);
    if constexpr (kPlain) {
      for (int i = 0; i < src.m_nElementCount; ++i) m_pData[m_nElementCount + i] = src.m_pData[i];
    } else {
      int i = 0;
      try {
        for (; i < src.m_nElementCount; ++i) {
          ::new (static_cast<void*>(m_pData + m_nElementCount + i)) TYPE(src.m_pData[i]);
        }
      } catch (...) {
        for (int j = 0; j < i; ++j) m_pData[m_nElementCount + j].~TYPE();
        ZeroSlots(m_nElementCount, m_nElementCount + i);
        throw;
      }
    }
    m_nElementCount += src.m_nElementCount;
    return m_nElementCount;
  }

  // Read directly by walkers (the record writer, the record browser).
  TYPE* m_pData = nullptr;
  int m_nMaxCount = 0;
  int m_nGrowCount = 0;
  int m_nElementCount = 0;

private:
  static constexpr bool kPlain =
      std::is_trivially_default_constructible_v<TYPE> && std::is_trivially_destructible_v<TYPE>;
  static constexpr bool kBitwise = std::is_trivially_copyable_v<TYPE>;
  static constexpr bool kOverAligned = alignof(TYPE) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;

  [[noreturn]] static void Throw() { throw "Arguments Exception"; }

  void Check(int index) const {
    if (index < 0 || index >= m_nElementCount) Throw();
  }

  bool Inside(const TYPE& element) const {
    if (m_pData == nullptr) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(std::addressof(element));
    const auto* begin = reinterpret_cast<const unsigned char*>(m_pData);
    return std::less_equal<>()(begin, p) && std::less<>()(p, begin + std::size_t(m_nMaxCount) * sizeof(TYPE));
  }

  void ZeroSlots(int from, int to) {
    if (to > from) {
      std::memset(static_cast<void*>(m_pData + from), 0, std::size_t(to - from) * sizeof(TYPE));
    }
  }

  static TYPE* Allocate(int count) {
    const std::size_t bytes = std::size_t(count) * sizeof(TYPE);
    if constexpr (kOverAligned) {
      return static_cast<TYPE*>(::operator new(bytes, std::align_val_t(alignof(TYPE))));
    } else {
      return static_cast<TYPE*>(::operator new(bytes));
    }
  }

  static void Free(TYPE* block) {
    if (block == nullptr) return;
    if constexpr (kOverAligned) {
      ::operator delete(static_cast<void*>(block), std::align_val_t(alignof(TYPE)));
    } else {
      ::operator delete(static_cast<void*>(block));
    }
  }
};
