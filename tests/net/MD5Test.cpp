/*
 * Checks CMD5 against published digests, against itself when the input comes in pieces, and for
 * the text encoding used for passwords.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/quilstone/CMD5.h"

TEST(MD5, KnownDigests) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "9098b617171e5464c43a69093fed6963"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, hex] : cases) EXPECT_EQ(CMD5::HexDigest(text.data(), text.size()), hex) << text;
}

TEST(MD5, PiecesGiveTheSameDigestAcrossBlockEdges) {
  std::string text;
  for (int i = 0; i < 300; ++i) text.push_back(char('a' + i % 26));
  // The 300 bytes are four blocks of 64 and 44 more. The cuts leave the second Update a
  // differently filled block: 63 bytes wait for one more, 64 and 128 leave none waiting, 65 leaves
  // one.
  for (std::size_t cut : {1u, 55u, 56u, 63u, 64u, 65u, 128u}) {
    CMD5 md5;
    md5.Update(text.data(), cut);
    md5.Update(text.data() + cut, text.size() - cut);
    std::string hex;
    for (BYTE b : md5.Final()) {
      static constexpr char DIGITS[] = "0123456789abcdef";
      hex.push_back(DIGITS[b >> 4]);
      hex.push_back(DIGITS[b & 0xF]);
    }
    EXPECT_EQ(hex, CMD5::HexDigest(text.data(), text.size())) << cut;
  }
}

// The UTF-16 text must be converted before hashing: u"abc" has to hash as three bytes, not as the
// six it takes in memory.
TEST(MD5, PasswordDigestHashesUtf8) {
  EXPECT_EQ(CMD5::PasswordDigest(u"abc"), u"9098b617171e5464c43a69093fed6963");
  const std::string utf8 = "\xE5\xAF\x86\xE7\xA0\x81";  // two CJK characters
  const std::string hex = CMD5::HexDigest(utf8.data(), utf8.size());
  EXPECT_EQ(CMD5::PasswordDigest(u"\u5BC6\u7801"), std::u16string(hex.begin(), hex.end()));
  EXPECT_EQ(CMD5::PasswordDigest(u"\u5BC6\u7801").size(), 32u);
}
