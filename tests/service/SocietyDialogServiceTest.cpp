// The client's society window against the service's societies: a player
// founds a society, another applies from the list, the chief approves from
// the applicant list, members are listed, a member donates and leaves; the
// database and the own user's society fields follow each step.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lobby/services/CDlgSociety.h"
#include "lobby/services/CSocietyList.h"
#include "lobby/services/CSocietyMine.h"
#include "lobby/shell/FixedText.h"
#include "platform/win32/WinProfile.h"
#include "service/RecordFields.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

class CSocietyWindow : public CDlgSociety {
public:
  std::vector<std::u16string> boxes;

  bool WaitBox(const std::u16string& text) {
    const bool shown = PumpUntil([&] { return std::find(boxes.begin(), boxes.end(), text) != boxes.end(); });
    for (const std::u16string& box : boxes)
      if (!shown) ADD_FAILURE() << CString(box.c_str()).ToUtf8();
    return shown;
  }
  int ShowSocietyMessage(LPCTSTR text, UINT, UINT) override {
    boxes.emplace_back(text);
    return IDYES;
  }
};

class SocietyDialogServiceTest : public LobbyServiceFixture {
protected:
  void SetUp() override {
    std::filesystem::create_directories(folders.Work());
    WriteProfileString(u"Quilstone", u"WorkDirectory", CString::FromUtf8(folders.Work()).GetString());
    chief = AddAccount(u"chief", u"团长");
    joiner = AddAccount(u"joiner", u"新人");
    Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", chief, 1000);
    Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", joiner, 800);
    Become(chief, u"团长", 1000);
    ASSERT_TRUE(dialog.Create(IDD_SOCIETY, nullptr));
    ASSERT_TRUE(WaitIdle());
    dialog.ResetRequestBlock();
  }
  void TearDown() override {
    dialog.DestroyWindow();
    PumpPendingMessages();
  }
  // The own user as the service holds it.
  void Become(DWORD id, const std::u16string& nickname, LONGLONG silver) {
    tagGlobalUserData& user = *userInfo.GetGlobalUserData();
    user = tagGlobalUserData{};
    user.dwUserID = id;
    CopyFixedText(user.szNickName, 11, nickname.c_str());
    user.lSilver = silver;
    user.dwSocietyID = DWORD(Count("SELECT society_id FROM accounts WHERE user_id = ?1", id));
    user.cbSocietyRole = BYTE(Count("SELECT society_role FROM accounts WHERE user_id = ?1", id));
    if (dialog.m_hWnd != nullptr) dialog.ResetRequestBlock();
  }
  bool WaitIdle() {
    return PumpUntil([&] { return !dialog.IsMissionActive(); });
  }
  tagGlobalUserData& User() { return *userInfo.GetGlobalUserData(); }

  CSocietyWindow dialog;
  DWORD chief = 0, joiner = 0;
};

TEST_F(SocietyDialogServiceTest, FoundedJoinedListedDonatedAndLeft) {
  CSocietyList& list = dialog.GetSocietyList();
  CopyFixedText(list.m_szNewSocietyName, SOCIETY_NAME_LENGTH, u"黑白棋社");
  CopyFixedText(list.m_szNewDeclaration, SOCIETY_DECLARATION_LENGTH, u"以棋会友");
  dialog.CreateSociety();
  ASSERT_TRUE(dialog.WaitBox(u"新社团建立成功!"));
  const DWORD society = DWORD(Count("SELECT society_id FROM societies WHERE chief_id = ?1", chief));
  ASSERT_NE(society, 0u);
  EXPECT_EQ(User().dwSocietyID, society);
  EXPECT_EQ(User().cbSocietyRole, SOCIETY_ROLE_CHIEF);
  EXPECT_EQ(FixedText(User().szSocietyName, SOCIETY_NAME_LENGTH), CString(u"黑白棋社"));
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", chief), 700);
  EXPECT_EQ(Count("SELECT society_role FROM accounts WHERE user_id = ?1", chief), SOCIETY_ROLE_CHIEF);

  // The newcomer finds it in the list and applies.
  Become(joiner, u"新人", 800);
  ASSERT_TRUE(WaitIdle());
  dialog.QuerySocietyList();
  ASSERT_TRUE(PumpUntil([&] { return list.GetSocietyListCtrl().GetItemCount() == 1; }));
  EXPECT_TRUE(list.IsSocietyListed(society));
  EXPECT_EQ(list.GetSocietyName(society), CString(u"黑白棋社"));
  ASSERT_TRUE(WaitIdle());
  list.SetSelectSocietyID(society);
  dialog.ApplyJoin();
  ASSERT_TRUE(dialog.WaitBox(u"操作成功!"));
  EXPECT_EQ(Count("SELECT society_id FROM society_applications WHERE user_id = ?1", joiner), society);

  // The chief sees the applicant and approves.
  // (A success leaves the exchange open: the next request goes on the same link.)
  Become(chief, u"团长", 700);
  CSocietyMine& mine = dialog.GetSocietyMine();
  dialog.QueryApplyList();
  ASSERT_TRUE(PumpUntil([&] { return mine.GetApplyListCtrl().GetItemCount() == 1; }));
  const DWORD applicant = mine.GetApplyListCtrl().GetRowRecord(0)->dwUserID;
  EXPECT_EQ(applicant, joiner);
  mine.m_dwApplyUserID = joiner;
  dialog.ApproveApply();
  ASSERT_TRUE(dialog.WaitBox(u"批准成功!"));
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", joiner), society);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM society_applications WHERE ?1", 1), 0);
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsMissionActive() && mine.GetApplyListCtrl().GetItemCount() == 0; }));
  dialog.QueryMemberList();
  ASSERT_TRUE(PumpUntil([&] { return mine.GetMemberListCtrl().GetItemCount() == 2; }));
  ASSERT_TRUE(WaitIdle());

  // The member gives silver to the fund, then leaves.
  Become(joiner, u"新人", 800);
  dialog.QueryMySociety();
  ASSERT_TRUE(PumpUntil([&] { return mine.m_SocietyInfo.dwSocietyID == society && !dialog.IsMissionActive(); }));
  const tagSocietyInfo shown = mine.m_SocietyInfo;
  const WORD members = shown.wMemberCount;
  EXPECT_EQ(RECORD_TEXT(shown, szChief), u"团长");
  EXPECT_EQ(members, 2);
  mine.m_lDonation = 250;
  dialog.DonateSilver();
  ASSERT_TRUE(dialog.WaitBox(u"捐献成功!"));
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", society), 250);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", joiner), 550);
  ASSERT_TRUE(WaitIdle());
  dialog.QuitSociety();
  ASSERT_TRUE(dialog.WaitBox(u"退出社团成功!"));
  EXPECT_EQ(User().dwSocietyID, 0u);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", joiner), 0);
}

}  // namespace
}  // namespace lobbyservice
