/*
 * Checks two shared objects, the global user data and the saved parameters, and then the stored
 * server name. Both classes publish the first object built as the process-wide instance, so their
 * tests expect a null pointer at the start and rely on earlier tests having destroyed their
 * objects. One table of byte fields drives the default, save and load checks, so a row added there
 * is covered in all of them. The parameter and server tests run on a temporary settings folder,
 * which keeps saved values from reaching the next test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "tests/services/TempSettings.h"

namespace {

// Compares the raw bytes, padding included, against a static object that starts as zero memory. A
// reset that cleared the fields one by one could leave padding bytes set and fail here.
bool AllZero(const tagGlobalUserData& data) {
  static const tagGlobalUserData zero{};
  return std::memcmp(&data, &zero, sizeof data) == 0;
}

TEST(GlobalUserInfo, FirstObjectIsTheProcessWideOneAndStartsEmpty) {
  static_assert(std::is_same_v<decltype(tagGlobalUserData::lSilver), std::int64_t>);
  ASSERT_EQ(CGlobalUserInfo::m_pGlobalUserInfo, nullptr);
  {
    CGlobalUserInfo first;
    CGlobalUserInfo second;
    EXPECT_EQ(CGlobalUserInfo::GetInstance(), &first);
    EXPECT_TRUE(AllZero(*first.GetGlobalUserData()));
    {
      // A later object must neither take over the pointer when built nor clear it when destroyed;
      // the check after this block covers the second half.
      CGlobalUserInfo third;
      EXPECT_EQ(CGlobalUserInfo::m_pGlobalUserInfo, &first);
    }
    EXPECT_EQ(CGlobalUserInfo::m_pGlobalUserInfo, &first);
  }
  EXPECT_EQ(CGlobalUserInfo::m_pGlobalUserInfo, nullptr);
}

TEST(GlobalUserInfo, ResetForgetsTheUserAndTheDigest) {
  CGlobalUserInfo info;
  tagGlobalUserData* data = info.GetGlobalUserData();
  data->dwUserID = 1001;
  // 66 bytes are 33 two-byte characters: the 32 digits and the terminator.
  std::memcpy(data->szPassword, u"5f933566e6a228758725650790720349", 66);
  // Far outside the 32-bit range, so a narrowed field would not give the same number back.
  data->lSilver = -9'000'000'000'000LL;
  data->CustomFaceInfo.dwDataSize = sizeof(tagCustomFaceInfo);
  // The last element of the 48 by 48 picture, index 2303, shows whether the reset reaches the end
  // of the array.
  data->CustomFaceInfo.dwCustomFace[48 * 48 - 1] = 0xFF00FF00;
  EXPECT_EQ(info.GetGlobalUserData()->lSilver, -9'000'000'000'000LL);
  info.ResetUserInfoData();
  // Read through the pointer taken before the reset, so the data must be cleared in place and not
  // moved.
  EXPECT_TRUE(AllZero(*data));
  data->dwUserID = 7;
  info.InitGlobalUserInfo();
  EXPECT_TRUE(AllZero(*data));
}

using ParameterGlobal = TempSettings;

struct ByteCase {
  const char* name;
  BYTE CParameterGlobal::*member;
  BYTE byDefault;
  // Must differ from byDefault, or the save and load test could pass without the field being
  // stored.
  BYTE changed;
};

const ByteCase BYTE_CASES[] = {
    {"bWriteLogonProfile", &CParameterGlobal::m_bWriteLogonProfile, 0, 1},
    {"bRememberPassword", &CParameterGlobal::m_bRememberPassword, 0, 1},
    {"cbInviteMode", &CParameterGlobal::m_cbInviteMode, 0, 2},
    {"cbMessageMode", &CParameterGlobal::m_cbMessageMode, 1, 2},
    {"cbAutoJoinMode", &CParameterGlobal::m_cbAutoJoinMode, 3, 4},
    {"cbUserListDoubleClick", &CParameterGlobal::m_cbUserListDoubleClick, 1, 2},
    {"bShowUserInOut", &CParameterGlobal::m_bShowUserInOut, 0, 1},
    {"bNotifyFriendCome", &CParameterGlobal::m_bNotifyFriendCome, 1, 0},
    {"bSalienceTable", &CParameterGlobal::m_bSalienceTable, 1, 0},
    {"bAutoHideGameList", &CParameterGlobal::m_bAutoHideGameList, 0, 1},
    {"bAllowSound", &CParameterGlobal::m_bAllowSound, 1, 0},
    {"bAllowBackMusic", &CParameterGlobal::m_bAllowBackMusic, 1, 0},
    {"bAutoJoinDirect", &CParameterGlobal::m_bAutoJoinDirect, 1, 0},
    {"bWhisperPopup", &CParameterGlobal::m_bWhisperPopup, 1, 0},
    {"bAutoSaveWhisper", &CParameterGlobal::m_bAutoSaveWhisper, 1, 0},
    {"bSendWhisperByEnter", &CParameterGlobal::m_bSendWhisperByEnter, 1, 0},
    {"bShowLoadLabel", &CParameterGlobal::m_bShowLoadLabel, 0, 1},
};

void ExpectDefaults(const CParameterGlobal& parameter) {
  // The name is streamed because a failed comparison of a member pointer would not tell which row
  // it was.
  for (const ByteCase& c : BYTE_CASES) EXPECT_EQ(parameter.*c.member, c.byDefault) << c.name;
  EXPECT_EQ(parameter.m_wBossHotKey, 0x0270);
  EXPECT_EQ(parameter.m_wWhisperHotKey, 0x0271);
  EXPECT_EQ(parameter.m_wLogonFinishData[0], 0);
  EXPECT_EQ(parameter.m_wLogonFinishData[1], 0);
  EXPECT_EQ(parameter.m_SkinRenderInfo, tagSkinRenderInfo{});
}

TEST_F(ParameterGlobal, DefaultsBeforeTheFirstSave) {
  CParameterGlobal parameter;
  ExpectDefaults(parameter);
  // No file exists yet, and that counts as a successful load that leaves the defaults.
  EXPECT_TRUE(parameter.LoadParameter());
  ExpectDefaults(parameter);
  EXPECT_EQ(CParameterGlobal::GetParameterFilePath(), m_settings + "/parameter.ini");
}

TEST_F(ParameterGlobal, SavedFieldsLoadIntoAnotherObject) {
  CParameterGlobal saved;
  for (const ByteCase& c : BYTE_CASES) saved.*c.member = c.changed;
  saved.m_wBossHotKey = 0x0341;
  saved.m_wWhisperHotKey = 0x0842;
  saved.m_wLogonFinishData[0] = 65535;
  saved.m_wLogonFinishData[1] = 12;
  // The middle value has no short decimal form, and the loaded struct is compared for equality, so
  // the file must hold enough digits to rebuild the same double.
  saved.m_SkinRenderInfo = tagSkinRenderInfo{215, -0.1 / 3, 0.7};
  ASSERT_TRUE(saved.SaveParameter());

  CParameterGlobal loaded;
  ASSERT_TRUE(loaded.LoadParameter());
  for (const ByteCase& c : BYTE_CASES) EXPECT_EQ(loaded.*c.member, c.changed) << c.name;
  EXPECT_EQ(loaded.m_wBossHotKey, 0x0341);
  EXPECT_EQ(loaded.m_wWhisperHotKey, 0x0842);
  EXPECT_EQ(loaded.m_wLogonFinishData[0], 65535);
  EXPECT_EQ(loaded.m_wLogonFinishData[1], 12);
  EXPECT_EQ(loaded.m_SkinRenderInfo, saved.m_SkinRenderInfo);

  loaded.DefaultParameter();
  ExpectDefaults(loaded);
}

TEST_F(ParameterGlobal, EntriesOutOfRangeTakeTheirDefaults) {
  // Bad entries stand beside good ones to show that each is judged alone: 5 is one above the
  // accepted 4 and falls back to 3, 65536 is one above a 16-bit value, while bShowUserInOut=1 and
  // the negative brightness are taken.
  WriteFile(CParameterGlobal::GetParameterFilePath(),
            "; kept\n[ParameterGlobal]\n"
            "cbAutoJoinMode=5\nbAllowSound=2\ncbInviteMode=-1\nbShowUserInOut=1\ncbMessageMode=abc\n"
            "wBossHotKey=65536\nwWhisperHotKey=0x0271\nwSkinHue=361\ndSkinSaturation=1.5\ndSkinBrightness=-0.25\n");
  CParameterGlobal parameter;
  ASSERT_TRUE(parameter.LoadParameter());
  EXPECT_EQ(parameter.m_cbAutoJoinMode, 3);
  EXPECT_EQ(parameter.m_bAllowSound, 1);
  EXPECT_EQ(parameter.m_cbInviteMode, 0);
  EXPECT_EQ(parameter.m_bShowUserInOut, 1);
  EXPECT_EQ(parameter.m_cbMessageMode, 1);
  EXPECT_EQ(parameter.m_wBossHotKey, 0x0270);
  EXPECT_EQ(parameter.m_wWhisperHotKey, 0x0271);
  EXPECT_EQ(parameter.m_SkinRenderInfo.wHue, 0);
  EXPECT_EQ(parameter.m_SkinRenderInfo.dSaturation, 0.0);
  EXPECT_EQ(parameter.m_SkinRenderInfo.dBrightness, -0.25);

  ASSERT_TRUE(parameter.SaveParameter());
  const std::string file = ReadFile(CParameterGlobal::GetParameterFilePath());
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
  // saving keeps the comment line on top.
  EXPECT_EQ(file.rfind("; kept\n", 0), 0u);
  EXPECT_NE(file.find("cbAutoJoinMode=3"), std::string::npos);
}

TEST_F(ParameterGlobal, UnreadableFileGivesDefaultsAndIsNotOverwritten) {
  // A folder in the file's place cannot be read as a file, whatever rights the user running the
  // test has.
  std::filesystem::create_directories(CParameterGlobal::GetParameterFilePath());
  CParameterGlobal parameter;
  // Set away from its default so that the check after the failed load shows the load itself
  // restored it.
  parameter.m_bAllowSound = 0;
  EXPECT_FALSE(parameter.LoadParameter());
  ExpectDefaults(parameter);
  EXPECT_FALSE(parameter.SaveParameter());
  EXPECT_TRUE(std::filesystem::is_directory(CParameterGlobal::GetParameterFilePath()));
}

TEST_F(ParameterGlobal, FirstObjectIsTheProcessWideOne) {
  ASSERT_EQ(CParameterGlobal::m_pParameterGlobal, nullptr);
  {
    CParameterGlobal first;
    CParameterGlobal second;
    EXPECT_EQ(CParameterGlobal::GetInstance(), &first);
  }
  EXPECT_EQ(CParameterGlobal::m_pParameterGlobal, nullptr);
}

using GlobalServer = TempSettings;

TEST_F(GlobalServer, LastServerNameIsKept) {
  // Starts with a character so that the empty result proves the call wrote a terminator.
  TCHAR name[16] = {u'x'};
  ASSERT_TRUE(CGlobalServer::GetLastServerName(name, 16));
  EXPECT_EQ(std::u16string(name), u"");
  ASSERT_TRUE(CGlobalServer::SetLastServerName(u"logon.example:8300"));
  ASSERT_TRUE(CGlobalServer::GetLastServerName(name, 16));
  // A buffer of 16 takes 15 characters and the terminator, so the 18-character name is cut after
  // the first digit of its port.
  EXPECT_EQ(std::u16string(name), u"logon.example:8");
  TCHAR full[33];
  ASSERT_TRUE(CGlobalServer::GetLastServerName(full, 33));
  EXPECT_EQ(std::u16string(full), u"logon.example:8300");
}

}  // namespace
