// Statements kept by the service database's connection: a kept statement
// comes back reset and with nothing bound, and two statements of one text
// alive at once never share one prepared statement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

namespace {

// Checks the reuse of prepared statements on an in-memory database with a table of three rows. A
// statement object that goes out of scope gives its prepared statement back for the next object
// with the same text, so the inner blocks in the tests decide when reuse can happen.
class KeptStatementsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(database.OpenInMemory(failure)) << failure;
    ASSERT_TRUE(database.Execute("CREATE TABLE stones (n INTEGER); INSERT INTO stones VALUES (1), (2), (3);"));
  }

  // Outlives the statements in the test bodies, which are destroyed before the fixture.
  CServiceDatabase database;
  static constexpr const char* kAll = "SELECT n FROM stones ORDER BY n";
};

TEST_F(KeptStatementsTest, ATextUsedAgainStartsAtTheFirstRowWithNothingBound) {
  {
    CSqlStatement rows(database.Handle(), kAll);
    ASSERT_TRUE(rows.Step());
    ASSERT_TRUE(rows.Step());
  }
  CSqlStatement again(database.Handle(), kAll);
  ASSERT_TRUE(again.Step());
  EXPECT_EQ(again.Integer(0), 1) << "a statement left in the middle of its rows is reset";
  const char* echo = "SELECT ?1 IS NULL";
  {
    CSqlStatement bound(database.Handle(), echo);
    ASSERT_TRUE(bound.Bind(1, std::int64_t(7)).Step());
    EXPECT_EQ(bound.Integer(0), 0);
  }
  CSqlStatement unbound(database.Handle(), echo);
  ASSERT_TRUE(unbound.Step());
  EXPECT_EQ(unbound.Integer(0), 1) << "the last use's value is not bound any more";
}

TEST_F(KeptStatementsTest, TwoStatementsOfOneTextAliveAtOnceReadTheirOwnRows) {
  // Sharing would let the inner loop move the outer one's position; separate cursors give 3 * 3
  // pairs, ending with (3, 3).
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  CSqlStatement outer(database.Handle(), kAll);
  while (outer.Step()) {
    CSqlStatement inner(database.Handle(), kAll);
    while (inner.Step()) pairs.emplace_back(outer.Integer(0), inner.Integer(0));
  }
  EXPECT_EQ(pairs.size(), 9u);
  EXPECT_EQ(pairs.back(), std::make_pair(std::int64_t(3), std::int64_t(3)));
}

TEST_F(KeptStatementsTest, ATextThatDoesNotPrepareFailsEveryTime) {
  // The second round shows that the failed first attempt left nothing behind that a later use
  // could take for a valid statement.
  for (int i = 0; i < 2; ++i) {
    CSqlStatement broken(database.Handle(), "SELECT n FROM no_such_table");
    EXPECT_TRUE(broken.Failed());
    EXPECT_FALSE(broken.Step());
  }
}

}  // namespace
