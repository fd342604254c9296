/*
 * Checks the wrapper that the client uses for its registry settings. SetMainKeyName fixes one
 * program key for the whole class, and OpenRegKey takes paths relative to it, creating the key
 * only when asked to. The tests write through one object and read through another or through the
 * plain registry calls, so they see the stored state and not something an object remembers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/quilstone/CRegeditKey.h"
#include "tests/services/TempSettings.h"

namespace {

class RegeditKey : public TempSettings {
protected:
  void SetUp() override {
    TempSettings::SetUp();
    // The name is static and outlives a test, so it is set afresh each time, after the base class
    // has prepared the settings folder.
    CRegeditKey::SetMainKeyName(u"Brightwold", u"Hallmoor");
  }
};

TEST_F(RegeditKey, ProgramKeyLivesUnderTheCompanyKey) {
  EXPECT_EQ(CRegeditKey::GetMainKeyName(), u"Software\\Brightwold\\Hallmoor");
  CRegeditKey program;
  ASSERT_TRUE(program.OpenRegKey(u"", true));
  ASSERT_TRUE(program.WriteValue(u"InstallPath", u"/work/dir"));

  // Reading through the plain API shows where the value really lies; the wrapper alone could agree
  // with itself under a wrong path.
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor", 0, KEY_READ, &raw), ERROR_SUCCESS);
  char16_t text[32] = {};
  // The size counts bytes, not characters.
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueEx(raw, u"InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"/work/dir");
  RegCloseKey(raw);
}

TEST_F(RegeditKey, RememberedAccountsRoundTrip) {
  struct Account {
    const char16_t* id;
    const char16_t* account;
    DWORD face;
  };
  const Account accounts[] = {{u"1001", u"first", 3}, {u"1002", u"second", 7}};
  for (const Account& a : accounts) {
    CRegeditKey user;
    ASSERT_TRUE(user.OpenRegKey((std::u16string(u"UserInfo\\") + a.id).c_str(), true));
    EXPECT_TRUE(user.WriteValue(u"FaceID", a.face));
    EXPECT_TRUE(user.WriteValue(u"UserAccount", a.account));
    const BYTE blob[3] = {1, 2, 3};
    EXPECT_TRUE(user.WriteBinary(u"Blob", blob, sizeof blob));
  }

  CRegeditKey info;
  ASSERT_TRUE(info.OpenRegKey(u"UserInfo", false));
  std::vector<std::u16string> names;
  TCHAR name[17];
  // The enumeration ends when the call returns false. The buffer holds 16 characters and a
  // terminator.
  for (DWORD i = 0; info.EnumItemString(i, name, 17); ++i) names.emplace_back(name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"1001", u"1002"}));

  for (const Account& a : accounts) {
    CRegeditKey user;
    ASSERT_TRUE(user.OpenRegKey((std::u16string(u"UserInfo\\") + a.id).c_str(), false));
    TCHAR account[17];
    EXPECT_TRUE(user.GetString(u"UserAccount", account, 17));
    EXPECT_EQ(std::u16string(account), a.account);
    // The default of 99 is neither 3 nor 7, so a failed read can't pass for a stored face.
    EXPECT_EQ(user.GetValue(u"FaceID", 99), a.face);
    BYTE blob[3] = {};
    EXPECT_TRUE(user.GetBinary(u"Blob", blob, sizeof blob));
    EXPECT_EQ(blob[2], 3);
  }
}

TEST_F(RegeditKey, ReadsRefuseMissingOrMistypedValues) {
  // While no key is open, reading fails and empties the output, and writing fails too.
  CRegeditKey key;
  EXPECT_FALSE(key.OpenRegKey(u"UserInfo", false));
  TCHAR text[8] = {u'x'};
  EXPECT_FALSE(key.GetString(u"Any", text, 8));
  EXPECT_EQ(text[0], 0);
  EXPECT_FALSE(key.WriteValue(u"Any", DWORD{1}));

  ASSERT_TRUE(key.OpenRegKey(u"UserInfo", true));
  ASSERT_TRUE(key.WriteValue(u"Text", u"a long account name"));
  ASSERT_TRUE(key.WriteValue(u"Number", DWORD{5}));
  EXPECT_EQ(key.GetValue(u"Missing", 77), 77u);
  // A value of the wrong type gives the default, just as a missing one does.
  EXPECT_EQ(key.GetValue(u"Text", 77), 77u);
  EXPECT_FALSE(key.GetString(u"Number", text, 8));
  EXPECT_TRUE(key.GetString(u"Text", text, 8));
  // Text that is too long is cut to the buffer, 7 characters and a terminator out of 8, and the
  // call still succeeds.
  EXPECT_EQ(std::u16string(text), u"a long ");
  BYTE blob[4];
  EXPECT_FALSE(key.GetBinary(u"Number", blob, sizeof blob));
  EXPECT_TRUE(key.DeleteValue(u"Number"));
  EXPECT_FALSE(key.DeleteValue(u"Number"));
}

TEST_F(RegeditKey, RecurseDeleteKeyTakesEverythingBelow) {
  CRegeditKey info;
  ASSERT_TRUE(info.OpenRegKey(u"UserInfo", true));
  {
    CRegeditKey user;
    ASSERT_TRUE(user.OpenRegKey(u"UserInfo\\1001\\Below", true));
    ASSERT_TRUE(user.WriteValue(u"Value", DWORD{1}));
  }
  EXPECT_TRUE(info.RecurseDeleteKey(u"1001"));
  EXPECT_FALSE(info.RecurseDeleteKey(u"1001"));
  // An empty name is refused, so it can't be used to wipe the open key itself.
  EXPECT_FALSE(info.RecurseDeleteKey(u""));
  CRegeditKey gone;
  EXPECT_FALSE(gone.OpenRegKey(u"UserInfo\\1001", false));
  TCHAR name[8];
  EXPECT_FALSE(info.EnumItemString(0, name, 8));
}

}  // namespace
