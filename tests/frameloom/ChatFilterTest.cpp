// The chat-text filter: blocked words come from a file, are matched in any
// case and are masked in the text.

#include <gtest/gtest.h>

#include "platform/win32/Utf.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/cordwain/CRichEditMessage.h"

namespace {

class ChatFilterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // One file for each test: CTest runs the tests of this fixture at once.
    path = ::testing::TempDir() + "chat_filter_words_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // Binary mode keeps the mixed line ends as written. The file also has a byte order mark, a
    // comment and an empty line, none of which may become a word.
    std::ofstream file(path, std::ios::binary);
    file << "\xEF\xBB\xBF# blocked words\r\nBadWord\r\n\r\n坏话\nbad\n";
  }
  void TearDown() override {
    // The word list is static and outlives the test, so it is emptied for the next one in the same
    // process.
    CRichEditMessage::SetFilterWords({});
    std::remove(path.c_str());
  }
  std::string path;
};

TEST_F(ChatFilterTest, NothingIsBlockedWithoutAWordList) {
  CRichEditMessage::SetFilterWords({});
  CString text = u"badword 坏话";
  EXPECT_TRUE(CRichEditMessage::FilterChatString(text));
  EXPECT_EQ(text, u"badword 坏话");
}

TEST_F(ChatFilterTest, WordsFromTheFileAreMasked) {
  ASSERT_TRUE(CRichEditMessage::LoadFilterWords(path.c_str()));
  // BadWord, 坏话 and bad remain.
  EXPECT_EQ(CRichEditMessage::GetFilterWordCount(), 3u);
  struct Case {
    const char16_t* in;
    bool allowed;
    const char16_t* out;
  };
  // One asterisk replaces each character. BADWORD also begins with the listed word bad, yet all
  // seven letters are masked, so the longer word must win.
  const Case cases[] = {
      {u"你好，一起下棋吧", true, u"你好，一起下棋吧"},
      {u"说坏话不好", false, u"说**不好"},
      {u"a BADWORD here", false, u"a ******* here"},
      {u"bad bad", false, u"*** ***"},
      {u"", true, u""},
  };
  for (const Case& c : cases) {
    // The filter masks its argument in place, hence a copy for each case.
    CString text = c.in;
    EXPECT_EQ(CRichEditMessage::FilterChatString(text), c.allowed) << Utf8FromUtf16(c.in);
    EXPECT_EQ(text, c.out);
  }
}

TEST_F(ChatFilterTest, MissingFileLeavesNoList) {
  ASSERT_TRUE(CRichEditMessage::LoadFilterWords(path.c_str()));
  // A good list is loaded first, so a count of zero shows that the failed load cleared it.
  EXPECT_FALSE(CRichEditMessage::LoadFilterWords((path + ".missing").c_str()));
  EXPECT_EQ(CRichEditMessage::GetFilterWordCount(), 0u);
}

}  // namespace
