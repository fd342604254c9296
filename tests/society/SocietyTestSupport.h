/*
 * Builds the dialog that the society tests drive, together with makers for the records its server
 * sends. SetUp points the dialog at the peer, creates it and waits until its first list request
 * has ended, so a test begins with an idle mission. From there a test queues answers at the peer,
 * or hands a reply to the dialog directly, and waits by pumping messages. Boxes are collected
 * instead of shown, and the user data is shared with the dialog through the global user
 * information.
 */
#pragma once
// The society window under test: its boxes are kept and answered, its
// logon server is a scripted loopback peer, and the own user lives in a
// global user information of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgSociety.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/WinProfile.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/society/SocietyPeer.h"

namespace society {

constexpr DWORD OWN_USER_ID = 4711;
constexpr DWORD OWN_SOCIETY_ID = 77;
constexpr DWORD OTHER_SOCIETY_ID = 88;

struct tagShownBox {
  std::u16string text;
  UINT type;
  UINT seconds;
};

class CTestSociety : public CDlgSociety {
public:
  // Boxes pile up over the whole test. Clear them before checking a count or that nothing was
  // shown.
  std::vector<tagShownBox> boxes;
  int boxAnswer = IDYES;

  // Delivers a reply without a link or a request. The command packs the main id into the low word
  // and the sub id into the high word; an empty record is passed as a null pointer with size 0.
  bool Reply(WORD sub, const std::vector<BYTE>& data) {
    return OnMissionData(DWORD(MDM_GP_SOCIETY) | (DWORD(sub) << 16), data.empty() ? nullptr : data.data(),
                         WORD(data.size()));
  }
  bool HasBox(const std::u16string& text) const {
    for (const tagShownBox& box : boxes)
      if (box.text == text) return true;
    return false;
  }
  // Returns at once, so a question never blocks the test; boxAnswer decides how it goes on.
  int ShowSocietyMessage(LPCTSTR text, UINT type, UINT seconds) override {
    boxes.push_back({text, type, seconds});
    return boxAnswer;
  }
};

inline tagSocietyInfo SocietyInfo(DWORD id, const std::u16string& name, DWORD logoID = 0) {
  tagSocietyInfo info{};
  info.dwSocietyID = id;
  CopyFixedText(info.szSocietyName, SOCIETY_NAME_LENGTH, name.c_str());
  CopyFixedText(info.szChief, SOCIETY_NAME_LENGTH, u"社长");
  CopyFixedText(info.szFounder, SOCIETY_NAME_LENGTH, u"创始");
  info.cbLevel = 3;
  info.wMemberLimit = 50;
  info.wMemberCount = 12;
  info.dwCustomLogoID = logoID;
  info.dwHonour = 900;
  // Above the signed 32-bit range, so a narrowed fund shows up as a wrong text.
  info.lFund = 3000000000LL;
  info.dwTrophies = 2;
  return info;
}

inline tagInstituteInfo Institute(DWORD id, BYTE state, INT64 fee = 5000) {
  tagInstituteInfo info{};
  info.dwInstituteID = id;
  CopyFixedText(info.szInstituteName, 9, u"岳麓棋院");
  info.cbState = state;
  info.dwResidentSocietyID = OTHER_SOCIETY_ID;
  info.wResidentDays = 12;
  info.lApplyFee = fee;
  info.cbGameRule = 5;
  return info;
}

inline tagSocietyRankItem RankItem(WORD rank, DWORD id, const std::u16string& name) {
  tagSocietyRankItem item{};
  item.wRank = rank;
  item.dwSocietyID = id;
  CopyFixedText(item.szSocietyName, SOCIETY_NAME_LENGTH, name.c_str());
  return item;
}

inline std::vector<BYTE> MineReply(const tagSocietyInfo& info, BYTE role, DWORD mergeID = 0,
                                   const std::u16string& notice = u"公告") {
  tagSocietyMine mine{};
  mine.SocietyInfo = info;
  CopyFixedText(mine.szNotice, SOCIETY_NOTICE_LENGTH, notice.c_str());
  mine.cbSocietyRole = role;
  mine.dwMergeSocietyID = mergeID;
  return Bytes(mine);
}

template <class T>
std::vector<BYTE> Concat(const std::vector<T>& records) {
  std::vector<BYTE> bytes;
  for (const T& record : records) {
    const auto one = Bytes(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// A pattern that depends on the seed and wraps at 256: seed 250 gives 250, then 257 - 256 = 1.
// Pictures of two different seeds differ in every byte.
inline std::vector<BYTE> Picture(BYTE seed) {
  std::vector<BYTE> picture(CUSTOM_LOGO_BYTES);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = BYTE(seed + i * 7);
  return picture;
}

inline std::vector<BYTE> LogoReply(DWORD societyID, DWORD logoID, const std::vector<BYTE>& picture) {
  tagSocietyLogo logo{};
  logo.dwSocietyID = societyID;
  logo.dwLogoID = logoID;
  // Copies without a length check, so the picture must fit into cbLogoData.
  std::copy(picture.begin(), picture.end(), logo.cbLogoData);
  return Bytes(logo);
}

// A society window made as the main window makes it, with the own user in
// no society and 5000 silver.
class SocietyTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(folders.Work());
    WriteProfileString(u"Quilstone", u"WorkDirectory", CString::FromUtf8(folders.Work()).GetString());
    // Address, user data and the list answer must all be in place before Create, which already
    // leads to the first request.
    CGlobalServer::SetLastServerName(peer.Address().c_str());
    User().dwUserID = OWN_USER_ID;
    User().lSilver = 5000;
    // The list page asks for the society list when it is first shown.
    peer.Answer(SUB_GP_SOCIETY_LIST, {{SUB_GP_SOCIETY_LIST_END, {}}});
    ASSERT_TRUE(dialog.Create(IDD_SOCIETY, nullptr));
    ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_LIST, 1));
    ASSERT_TRUE(WaitIdle());
    dialog.ResetRequestBlock();
  }
  void TearDown() override {
    dialog.DestroyWindow();
    PumpPendingMessages();
  }

  tagGlobalUserData& User() { return *userInfo.GetGlobalUserData(); }
  // Makes the own user a member of the own society with a role.
  void JoinOwnSociety(BYTE role) {
    User().dwSocietyID = OWN_SOCIETY_ID;
    User().cbSocietyRole = role;
    CopyFixedText(User().szSocietyName, SOCIETY_NAME_LENGTH, u"本社");
    // The dialog holds back requests for a time. Lifting the block lets a test act right after
    // joining.
    dialog.ResetRequestBlock();
  }
  bool WaitRequests(WORD sub, std::size_t count) {
    // Pumps messages while waiting, since the dialog handles its answers on this thread. More
    // requests than asked for also satisfy the wait; an exact number needs its own check.
    return PumpUntil([&] { return peer.Count(sub) >= count; });
  }
  bool WaitIdle() {
    return PumpUntil([&] { return !dialog.IsMissionActive(); });
  }

  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  SocietyPeer peer;
  // Declared last so that it is destroyed first, while the peer and the user information it uses
  // still exist.
  CTestSociety dialog;
};

}  // namespace society
