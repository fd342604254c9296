/*
 * Checks how the client seals text for storage and how it scrambles remembered passwords.
 * CDataProtection turns text into a hexadecimal token under a key file in the settings folder;
 * CEncrypt first XORs a password with a configurable key and then seals it in the same kind of
 * token. Switching the settings folder therefore switches the key, and tokens made under the other
 * one read empty. Both fixtures are TempSettings under another name, so each test starts without a
 * key file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/quilstone/CDataProtection.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/win32/WinProfile.h"
#include "tests/services/TempSettings.h"

namespace {

using Protection = TempSettings;

bool IsLowerHex(std::u16string_view text) {
  for (const char16_t c : text) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

// Spells out the bytes of each UTF-16 unit, low byte first, to search a token for unsealed text.
// For example, 银 (U+94F6) becomes "f694" and the digit 5 becomes "3500".
std::u16string HexOfUnits(std::u16string_view text) {
  static constexpr char16_t DIGITS[] = u"0123456789abcdef";
  std::u16string hex;
  for (const char16_t c : text) {
    for (const BYTE b : {BYTE(c & 0xFF), BYTE(c >> 8)}) {
      hex += DIGITS[b >> 4];
      hex += DIGITS[b & 0xF];
    }
  }
  return hex;
}

// Empty text, a digest of the usual length, and text that mixes Chinese with ASCII.
const std::vector<std::u16string> TEXTS = {u"", u"5f4dcc3b5aa765d61d8327deb882cf99", u"银两 and text"};

TEST_F(Protection, TextsComeBackAndAreNeverInTheToken) {
  for (const std::u16string& text : TEXTS) {
    const std::u16string token = CDataProtection::ProtectText(text);
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(IsLowerHex(token));
    // One format byte, 24 of nonce and 16 of tag come before two bytes for each character, and
    // every byte takes two digits. Empty text gives 82 digits, a 32-character digest 210.
    EXPECT_EQ(token.size(), 2 * (1 + 24 + 16 + 2 * text.size()));
    // Empty text is found at position 0 of any string, so the search would always fail for it.
    if (!text.empty()) {
      EXPECT_EQ(token.find(text), std::u16string::npos);
      EXPECT_EQ(token.find(HexOfUnits(text)), std::u16string::npos);
    }
    EXPECT_EQ(CDataProtection::UnprotectText(token), text);
    EXPECT_NE(CDataProtection::ProtectText(text), token) << "each token has its own nonce";
  }
}

TEST_F(Protection, DamagedTokensReadEmpty) {
  const std::u16string token = CDataProtection::ProtectText(u"5f4dcc3b5aa765d61d8327deb882cf99");
  ASSERT_EQ(CDataProtection::UnprotectText(token), u"5f4dcc3b5aa765d61d8327deb882cf99");
  // The format byte, the nonce, the tag and the sealed text.
  for (const std::size_t at : {std::size_t{1}, std::size_t{10}, std::size_t{60}, token.size() - 1}) {
    std::u16string tampered = token;
    // The replacement is a different digit but still hexadecimal, so the token is refused for its
    // content and not for its spelling.
    tampered[at] = tampered[at] == u'0' ? u'1' : u'0';
    EXPECT_EQ(CDataProtection::UnprotectText(tampered), u"") << "digit " << at;
  }
  // In order: empty, one byte short, 80 digits where even empty text needs 82, an odd number of
  // digits, a byte too many, two characters that aren't hexadecimal, and a digest that was never
  // sealed.
  const std::vector<std::u16string> broken = {
      u"", token.substr(0, token.size() - 2), token.substr(0, 80), token.substr(1), token + u"00",
      token.substr(0, 20) + u"zz" + token.substr(22), u"5f4dcc3b5aa765d61d8327deb882cf99"};
  for (const std::u16string& bad : broken) EXPECT_EQ(CDataProtection::UnprotectText(bad), u"");
  // Filled beforehand to show that a refusal also clears what the caller had in the vector.
  std::vector<BYTE> data = {1, 2, 3};
  EXPECT_FALSE(CDataProtection::UnprotectData(token.substr(2), data));
  EXPECT_TRUE(data.empty());
}

TEST_F(Protection, TokenOfAnotherUsersKeyReadsEmpty) {
  const std::u16string mine = CDataProtection::ProtectText(u"secret digest");
  UseSettings(m_root + "/other");
  EXPECT_EQ(CDataProtection::UnprotectText(mine), u"");
  const std::u16string theirs = CDataProtection::ProtectText(u"secret digest");
  // Back to the first folder, whose key file is still there: its own token opens again and the
  // other folder's doesn't.
  UseSettings(m_settings);
  EXPECT_EQ(CDataProtection::UnprotectText(theirs), u"");
  EXPECT_EQ(CDataProtection::UnprotectText(mine), u"secret digest");
}

TEST_F(Protection, KeyFileIsTheUsersAlone) {
  const std::string path = CDataProtection::GetKeyFilePath();
  EXPECT_EQ(path, m_settings + "/userkey.bin");
  // Asking for the path creates nothing; the key file appears with the first protected text.
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::u16string token = CDataProtection::ProtectText(u"x");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);

  // Opens the file to other accounts. The next use of the key must still work and must set the
  // mode back to owner only.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(CDataProtection::UnprotectText(token), u"x");
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Protection, KeyFileThatIsNoKeyIsReplaced) {
  const std::u16string old = CDataProtection::ProtectText(u"x");
  // Five bytes can't be a 32-byte key. A new key is made, which costs the old token: it can no
  // longer be opened.
  WriteFile(CDataProtection::GetKeyFilePath(), "short");
  const std::u16string token = CDataProtection::ProtectText(u"y");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(std::filesystem::file_size(CDataProtection::GetKeyFilePath()), 32u);
  EXPECT_EQ(CDataProtection::UnprotectText(token), u"y");
  EXPECT_EQ(CDataProtection::UnprotectText(old), u"");
}

TEST_F(Protection, UnusableKeyFileGivesNoToken) {
  // A directory in the key file's place can be neither read nor replaced as a file, so no text is
  // sealed at all.
  std::filesystem::create_directories(CDataProtection::GetKeyFilePath());
  EXPECT_EQ(CDataProtection::ProtectText(u"x"), u"");
}

using Scramble = TempSettings;

// Returns the marker for a refusal, so that it can be told from an empty password that was
// restored correctly. The filled buffer shows that a refusal writes a terminator at the start.
std::u16string Crevasse(const std::u16string& scrambled, WORD count = 33) {
  std::vector<TCHAR> out(count, u'?');
  if (!CEncrypt::XorCrevasse(scrambled.c_str(), out.data(), count)) {
    EXPECT_EQ(out[0], 0);
    return u"<refused>";
  }
  return out.data();
}

std::u16string Encrypt(const std::u16string& password, WORD count = 512) {
  std::vector<TCHAR> out(count, u'?');
  if (!CEncrypt::XorEncrypt(password.c_str(), out.data(), count)) {
    EXPECT_EQ(out[0], 0);
    return u"<refused>";
  }
  return out.data();
}

TEST_F(Scramble, PasswordsComeBackIntoThirtyThreeCharacters) {
  // Goes from the empty password to 32 characters, the longest that fits in 33 with its
  // terminator.
  const std::vector<std::u16string> passwords = {u"", u"a", u"password", std::u16string(32, u'z'),
                                                 u"密码 with ümlauts"};
  for (const std::u16string& password : passwords) {
    const std::u16string scrambled = Encrypt(password);
    ASSERT_NE(scrambled, u"<refused>");
    EXPECT_LT(scrambled.size(), 512u);
    EXPECT_TRUE(IsLowerHex(scrambled));
    // Hexadecimal text holds any short run of hex letters by chance.
    if (password.size() > 3) {
      EXPECT_EQ(scrambled.find(password), std::u16string::npos);
    }
    EXPECT_EQ(Crevasse(scrambled), password);
  }
}

TEST_F(Scramble, SealedUnitsAreThePasswordXoredWithTheKey) {
  const std::u16string password = u"a much longer password text";
  const std::u16string key = CEncrypt::GetScrambleKey();
  EXPECT_EQ(key, CEncrypt::DEFAULT_SCRAMBLE_KEY);
  // The key must be the shorter one, or the test would never reach the point where it starts again
  // from its first character.
  ASSERT_LT(key.size(), password.size());
  std::vector<BYTE> data;
  // Opening the seal leaves the XORed units, two bytes each with the low byte first, so the XOR
  // step can be checked by itself.
  ASSERT_TRUE(CDataProtection::UnprotectData(Encrypt(password), data));
  ASSERT_EQ(data.size(), password.size() * 2);
  for (std::size_t i = 0; i < password.size(); ++i) {
    const char16_t unit = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    EXPECT_EQ(unit, password[i] ^ key[i % key.size()]) << "unit " << i;
  }
}

TEST_F(Scramble, RefusalsLeaveAnEmptyOutput) {
  EXPECT_EQ(Encrypt(std::u16string(33, u'z')), u"<refused>");
  // Eight characters need 2 * (1 + 24 + 16 + 16) = 114 digits, more than a buffer of 100 can take.
  EXPECT_EQ(Encrypt(u"password", 100), u"<refused>");
  const std::u16string scrambled = Encrypt(std::u16string(20, u'z'));
  // Twenty characters need 21 with the terminator, so 20 is refused and 21 is just enough.
  EXPECT_EQ(Crevasse(scrambled, 20), u"<refused>");
  EXPECT_EQ(Crevasse(scrambled, 21), std::u16string(20, u'z'));
  EXPECT_EQ(Crevasse(u""), u"<refused>");
  EXPECT_EQ(Crevasse(u"not scrambled"), u"<refused>");
  // The last two characters changed to other ones.
  const std::u16string otherTail = scrambled.ends_with(u"00") ? u"11" : u"00";
  EXPECT_EQ(Crevasse(scrambled.substr(0, scrambled.size() - 2) + otherTail), u"<refused>");
}

TEST_F(Scramble, KeyIsASetting) {
  const std::u16string before = Encrypt(u"password");
  ASSERT_TRUE(WriteProfileString(u"Quilstone", u"ScrambleKey", u"another key"));
  EXPECT_EQ(CEncrypt::GetScrambleKey(), u"another key");
  // The seal still opens, since the key file is the same, but XOR with the other key doesn't give
  // the password back.
  EXPECT_NE(Crevasse(before), u"password");
  const std::u16string after = Encrypt(u"password");
  EXPECT_EQ(Crevasse(after), u"password");
  // A null value removes the setting, so the default key applies again and the first token becomes
  // readable.
  ASSERT_TRUE(WriteProfileString(u"Quilstone", u"ScrambleKey", nullptr));
  EXPECT_EQ(Crevasse(before), u"password");
}

TEST_F(Scramble, DigestIsLowercaseMd5Hex) {
  TCHAR digest[33];
  ASSERT_TRUE(CEncrypt::MD5Encrypt(u"abc", digest));
  EXPECT_EQ(std::u16string(digest), u"900150983cd24fb0d6963f7d28e17f72");
  ASSERT_TRUE(CEncrypt::MD5Encrypt(u"", digest));
  EXPECT_EQ(std::u16string(digest), u"d41d8cd98f00b204e9800998ecf8427e");
  // A null source is refused, unlike the empty text above, which has a digest of its own.
  EXPECT_FALSE(CEncrypt::MD5Encrypt(nullptr, digest));
}

}  // namespace
