// The array template.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "containers/CDArray.h"
#include "rules/RenjuTypes.h"

namespace {

static_assert(std::has_virtual_destructor_v<CDArray<int>>);
static_assert(!std::is_copy_constructible_v<CDArray<int>>);
static_assert(!std::is_copy_assignable_v<CDArray<int>>);

// Runs f and expects the array's exception value.
void ExpectArgumentsException(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Arguments Exception");
  } catch (...) {
    ADD_FAILURE() << "another exception";
  }
}

bool AllZero(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// The slots from the count up to the capacity are zero bytes.
template <class T>
bool TailIsZero(const CDArray<T>& a) {
  return AllZero(a.m_pData + a.m_nElementCount, std::size_t(a.m_nMaxCount - a.m_nElementCount) * sizeof(T));
}

// Elements 100, 101, ...
void MakeFilled(CDArray<int>& a, int n) {
  for (int i = 0; i < n; ++i) a.Add(100 + i);
}

TEST(CDArray, ConstructedEmpty) {
  CDArray<tagStoneInfo> a;
  EXPECT_EQ(a.m_pData, nullptr);
  EXPECT_EQ(a.m_nMaxCount, 0);
  EXPECT_EQ(a.m_nGrowCount, 0);
  EXPECT_EQ(a.m_nElementCount, 0);
}

TEST(CDArray, BadIndexesThrowAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(CDArray<int>&)> call;
  };
  const Case cases[] = {
      {"GetAt(-1)", [](CDArray<int>& a) { a.GetAt(-1); }},
      {"GetAt(count)", [](CDArray<int>& a) { a.GetAt(a.m_nElementCount); }},
      {"ElementAt(-1)", [](CDArray<int>& a) { a.ElementAt(-1); }},
      {"ElementAt(count)", [](CDArray<int>& a) { a.ElementAt(a.m_nElementCount); }},
      {"const GetAt(count)", [](CDArray<int>& a) { static_cast<const CDArray<int>&>(a).GetAt(a.m_nElementCount); }},
      {"RemoveAt(-1)", [](CDArray<int>& a) { a.RemoveAt(-1); }},
      {"RemoveAt(count)", [](CDArray<int>& a) { a.RemoveAt(a.m_nElementCount); }},
      {"SetSize(-1)", [](CDArray<int>& a) { a.SetSize(-1); }},
      {"SetAtGrow(-1)", [](CDArray<int>& a) { a.SetAtGrow(-1, 7); }},
      {"SetAtGrow(count + 1)", [](CDArray<int>& a) { a.SetAtGrow(a.m_nElementCount + 1, 7); }},
      {"Append(self)", [](CDArray<int>& a) { a.Append(a); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDArray<int> a;
    MakeFilled(a, 5);  // capacity 5: a growth would move the block
    const int* data = a.m_pData;
    std::vector<int> before(a.m_pData, a.m_pData + a.m_nMaxCount);
    ExpectArgumentsException([&] { c.call(a); });
    EXPECT_EQ(a.m_pData, data);
    EXPECT_EQ(a.m_nElementCount, 5);
    EXPECT_EQ(a.m_nMaxCount, 5);
    EXPECT_EQ(std::vector<int>(a.m_pData, a.m_pData + a.m_nMaxCount), before);
  }
  CDArray<int> empty;
  ExpectArgumentsException([&] { empty.GetAt(0); });
  ExpectArgumentsException([&] { empty.RemoveAt(0); });
  ExpectArgumentsException([&] { empty.Append(empty); });
}

TEST(CDArray, LastIndexIsFine) {
  CDArray<int> a;
  MakeFilled(a, 3);
  EXPECT_EQ(a.GetAt(2), 102);
  EXPECT_EQ(a.ElementAt(0), 100);
  a.ElementAt(1) = 55;
  EXPECT_EQ(a.m_pData[1], 55);
}

TEST(CDArray, GrowthSequenceOneAtATime) {
  // Capacity after each growth: +4 beyond the request while the count is
  // below 40, then count / 8.
  const std::vector<int> expected = {5, 10, 15, 20, 25, 30, 35, 40, 46, 52, 59, 67, 76, 86, 97, 110};
  CDArray<int> a;
  std::vector<int> seen;
  while (seen.size() < expected.size()) {
    const int capacity = a.m_nMaxCount;
    const int next = a.m_nElementCount;
    a.Add(next);
    if (a.m_nMaxCount != capacity) seen.push_back(a.m_nMaxCount);
    ASSERT_TRUE(TailIsZero(a));
  }
  EXPECT_EQ(seen, expected);
  for (int i = 0; i < a.m_nElementCount; ++i) EXPECT_EQ(a.m_pData[i], i);
}

TEST(CDArray, GrowthStepTable) {
  struct Case {
    int count;     // elements in use, with the capacity equal to it
    int request;   // SetSize argument
    int capacity;  // capacity after it
  };
  const Case cases[] = {
      {0, 1, 5}, {5, 6, 10}, {39, 40, 44}, {40, 41, 46}, {80, 81, 91},
      {8191, 8192, 9215}, {8192, 8193, 9217}, {20000, 20001, 21025},
      {80, 200, 210},  // the step comes from the count, not from the request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CDArray<int> a;
    // A grow step of 1 for the first SetSize leaves the capacity at exactly
    // c.count; the automatic step is back for the growth under test.
    if (c.count > 0) {
      a.m_nGrowCount = 1;
      a.SetSize(c.count - 1);  // capacity count
      a.m_nGrowCount = 0;
      a.SetSize(c.count);
      ASSERT_EQ(a.m_nMaxCount, c.count);
    }
    a.SetSize(c.request);
    EXPECT_EQ(a.m_nMaxCount, c.capacity);
    EXPECT_EQ(a.m_nElementCount, c.request);
    EXPECT_TRUE(AllZero(a.m_pData, std::size_t(a.m_nMaxCount) * sizeof(int)));
  }
}

TEST(CDArray, ExplicitGrowStep) {
  CDArray<int> a;
  a.m_nGrowCount = 100;
  a.Add(1);
  EXPECT_EQ(a.m_nMaxCount, 101);
}

TEST(CDArray, ReserveAtCapacityLeavesTheBlock) {
  CDArray<int> a;
  MakeFilled(a, 3);
  int* data = a.m_pData;
  a.Reserve(a.m_nMaxCount);
  EXPECT_EQ(a.m_pData, data);
  a.Reserve(0);
  a.Reserve(-5);
  EXPECT_EQ(a.m_pData, data);
  EXPECT_EQ(a.m_nMaxCount, 5);
  a.Reserve(6);
  EXPECT_NE(a.m_pData, data);
  EXPECT_EQ(a.m_nMaxCount, 10);
  EXPECT_EQ(a.m_nElementCount, 3);
  EXPECT_EQ(a.m_pData[2], 102);
  EXPECT_TRUE(TailIsZero(a));
}

TEST(CDArray, RemoveAtMovesDownAndKeepsTheLastSlotBytes) {
  CDArray<tagStoneInfo> a;
  const tagStoneInfo first{1, 2, 1}, second{3, 4, 2};
  a.Add(first);
  a.Add(second);
  a.RemoveAt(0);
  ASSERT_EQ(a.m_nElementCount, 1);
  EXPECT_EQ(std::memcmp(&a.m_pData[0], &second, 3), 0);
  EXPECT_EQ(std::memcmp(&a.m_pData[1], &second, 3), 0);  // the slot behind still holds b's bytes

  CDArray<int> b;
  MakeFilled(b, 4);
  b.RemoveAt(3);  // the last one: nothing moves
  ASSERT_EQ(b.m_nElementCount, 3);
  EXPECT_EQ(b.m_pData[0], 100);
  EXPECT_EQ(b.m_pData[2], 102);
  EXPECT_EQ(b.m_pData[3], 103);
  b.RemoveAt(1);
  EXPECT_EQ(b.m_pData[0], 100);
  EXPECT_EQ(b.m_pData[1], 102);
  EXPECT_EQ(b.m_pData[2], 102);
  // Growing the count within the capacity keeps that one slot's old bytes.
  b.SetSize(3);
  EXPECT_EQ(b.m_pData[2], 102);
}

TEST(CDArray, SetSizeZeroesAndKeepsCapacity) {
  CDArray<tagStoneInfo> a;
  for (BYTE i = 1; i <= 7; ++i) a.Add({i, i, i});
  const int capacity = a.m_nMaxCount;
  tagStoneInfo* data = a.m_pData;
  a.SetSize(0);
  EXPECT_EQ(a.m_nElementCount, 0);
  EXPECT_EQ(a.m_nMaxCount, capacity);
  EXPECT_EQ(a.m_pData, data);
  EXPECT_TRUE(AllZero(a.m_pData, std::size_t(capacity) * 3));
  a.SetSize(3);
  EXPECT_EQ(a.m_nElementCount, 3);
  EXPECT_TRUE(AllZero(a.m_pData, 9));
  a.SetSize(2);
  EXPECT_TRUE(TailIsZero(a));
}

TEST(CDArray, RemoveAllZeroesAndKeepsTheBlock) {
  CDArray<int> a;
  MakeFilled(a, 6);
  int* data = a.m_pData;
  a.RemoveAll();
  EXPECT_EQ(a.m_nElementCount, 0);
  EXPECT_EQ(a.m_pData, data);
  EXPECT_EQ(a.m_nMaxCount, 10);
  EXPECT_TRUE(TailIsZero(a));
  a.RemoveAll();  // empty: nothing
}

TEST(CDArray, AddAndSetAtGrow) {
  CDArray<int> a;
  EXPECT_EQ(a.Add(7), 0);
  EXPECT_EQ(a.Add(8), 1);
  a.SetAtGrow(2, 9);  // the count: appends
  a.SetAtGrow(0, 6);  // an existing index: assigns
  ASSERT_EQ(a.m_nElementCount, 3);
  EXPECT_EQ(a.m_pData[0], 6);
  EXPECT_EQ(a.m_pData[1], 8);
  EXPECT_EQ(a.m_pData[2], 9);
}

TEST(CDArray, AddOfOwnElementAcrossGrowth) {
  CDArray<int> a;
  MakeFilled(a, 5);  // full: the next Add moves the block
  a.Add(a.GetAt(2));
  EXPECT_EQ(a.m_pData[5], 102);
  CDArray<std::string> s;
  for (int i = 0; i < 5; ++i) s.Add(std::string(40, char('a' + i)));
  s.SetAtGrow(5, s.GetAt(4));
  EXPECT_EQ(s.m_pData[5], std::string(40, 'e'));
}

TEST(CDArray, Append) {
  CDArray<int> a, b, empty;
  MakeFilled(a, 3);
  b.Add(1);
  b.Add(2);
  int* data = a.m_pData;
  EXPECT_EQ(a.Append(empty), 3);
  EXPECT_EQ(a.m_pData, data);
  EXPECT_EQ(a.m_nMaxCount, 5);
  EXPECT_EQ(a.Append(b), 5);
  EXPECT_EQ(a.m_pData[3], 1);
  EXPECT_EQ(a.m_pData[4], 2);
  EXPECT_EQ(b.m_nElementCount, 2);
  EXPECT_EQ(empty.Append(a), 5);
  EXPECT_EQ(empty.m_nMaxCount, 9);
}

// ----- Class elements ------------------------------------------------------

// A string class like the platform's CString: a std::u16string inside, whose
// short-string buffer is pointed into by its own pointer.
struct WideText {
  std::u16string text;
};
static_assert(!std::is_trivially_copyable_v<WideText>);

template <class T>
void ShrinkAndRegrow(const std::function<T(int)>& make, const T& empty) {
  CDArray<T> a;
  for (int i = 0; i < 50; ++i) a.Add(make(i));  // several growths: relocation
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.m_pData[i], make(i)) << i;
  const int capacity = a.m_nMaxCount;
  a.SetSize(10);  // releases the dropped strings (LeakSanitizer checks)
  EXPECT_EQ(a.m_nMaxCount, capacity);
  EXPECT_TRUE(TailIsZero(a));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.m_pData[i], make(i));
  a.SetSize(20);
  for (int i = 10; i < 20; ++i) EXPECT_EQ(a.m_pData[i], empty) << i;
  a.SetSize(capacity + 1);  // one more relocation with empty and full elements
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.m_pData[i], make(i));
  a.RemoveAt(0);
  EXPECT_EQ(a.m_pData[0], make(1));
  EXPECT_TRUE(TailIsZero(a));
  CDArray<T> b;
  b.Append(a);
  EXPECT_EQ(b.m_nElementCount, a.m_nElementCount);
  EXPECT_EQ(b.m_pData[8], make(9));
  b.RemoveAll();
  EXPECT_TRUE(TailIsZero(b));
}

bool operator==(const WideText& a, const WideText& b) { return a.text == b.text; }

TEST(CDArray, StringElementsShrunkAndRegrown) {
  // Short texts live in the string's own buffer, long ones on the heap.
  ShrinkAndRegrow<std::string>([](int i) { return i % 2 ? std::to_string(i) : std::string(30 + i, 'x'); },
                               std::string());
  ShrinkAndRegrow<std::u16string>([](int i) { return i % 2 ? std::u16string(3, u'棋') : std::u16string(20 + i, u'子'); },
                                  std::u16string());
  ShrinkAndRegrow<WideText>([](int i) { return WideText{i % 3 ? u"五子" : std::u16string(i + 16, u'a')}; },
                            WideText{});
}

// A class element with a virtual destructor, like MoveNode.
class Node {
public:
  Node() { ++s_live; }
  Node(const Node& other) : m_text(other.m_text), m_value(other.m_value) { ++s_live; }
  Node(Node&& other) noexcept : m_text(std::move(other.m_text)), m_value(other.m_value) { ++s_live; }
  Node& operator=(const Node&) = default;
  Node& operator=(Node&&) = default;
  virtual ~Node() {
    --s_live;
    s_destroyed.push_back(m_value);
  }
  static int s_live;
  static std::vector<int> s_destroyed;
  std::string m_text = "default state";
  int m_value = -1;
};
int Node::s_live = 0;
std::vector<int> Node::s_destroyed;

TEST(CDArray, VirtualDestructorElements) {
  Node::s_live = 0;
  {
    auto a = std::make_unique<CDArray<Node>>();
    a->SetSize(3);
    EXPECT_EQ(Node::s_live, 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a->GetAt(i).m_text, "default state");
      a->GetAt(i).m_value = i;
    }
    a->SetSize(12);  // grows the block: moved, the old ones destroyed
    EXPECT_EQ(Node::s_live, 12);
    EXPECT_EQ(a->GetAt(2).m_value, 2);
    for (int i = 3; i < 12; ++i) a->GetAt(i).m_value = i;
    Node::s_destroyed.clear();
    a->SetSize(9);  // destroyed in index order
    EXPECT_EQ(Node::s_destroyed, (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(Node::s_live, 9);
    Node extra;
    extra.m_value = 99;
    extra.m_text = std::string(100, 'n');
    a->Add(extra);
    EXPECT_EQ(a->GetAt(9).m_text, extra.m_text);
    Node::s_destroyed.clear();
  }
  // The array and `extra`: every element destroyed, in index order.
  EXPECT_EQ(Node::s_live, 0);
  ASSERT_EQ(Node::s_destroyed.size(), 11u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Node::s_destroyed[i + 1], i);
}

// A trivially copyable class element with a default state is constructed.
struct WithDefault {
  int value = 7;
};

TEST(CDArray, ClassElementsWithDefaultState) {
  CDArray<WithDefault> a;
  a.SetSize(3);
  EXPECT_EQ(a.GetAt(2).value, 7);
  a.SetSize(1);
  EXPECT_TRUE(TailIsZero(a));
  a.SetSize(2);
  EXPECT_EQ(a.GetAt(1).value, 7);
}

struct alignas(64) Wide {
  char bytes[64];
};

TEST(CDArray, OverAlignedElements) {
  CDArray<Wide> a;
  a.SetSize(9);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.m_pData) % 64, 0u);
}

}  // namespace
