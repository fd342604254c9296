// The client's society window against the service's societies: a player
// founds a society, another applies from the list, the chief approves from
// the applicant list, members are listed, a member donates and leaves; the
// database and the own user's society fields follow each step. The
// challenge page applies for an institute and its resident leaves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgInstitute.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/CSocietyChallenge.h"
#include "lobby/services/CSocietyExchange.h"
#include "lobby/services/CSocietyList.h"
#include "lobby/services/CSocietyMine.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/quilstone/CMD5.h"
#include "platform/win32/ModalScript.h"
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
    LogOnAsOwn(book.FindByUserId(id)->account);
    if (dialog.m_hWnd != nullptr) dialog.ResetRequestBlock();
  }
  // A society in the database with its chief.
  void FoundSociety(DWORD id, const std::u16string& name, DWORD chiefId, std::int64_t fund) {
    const auto lock = book.Database().Lock();
    CSqlStatement society(book.Database().Handle(),
                          "INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, ?2, ?3, ?4, 0)");
    ASSERT_TRUE(society.Bind(1, std::int64_t(id)).Bind(2, name).Bind(3, std::int64_t(chiefId)).Bind(4, fund).Run());
    CSqlStatement chief(book.Database().Handle(),
                        "UPDATE accounts SET society_id = ?2, society_role = 5 WHERE user_id = ?1");
    ASSERT_TRUE(chief.Bind(1, std::int64_t(chiefId)).Bind(2, std::int64_t(id)).Run());
  }
  // Every answer heard: the mission ended and its link with it (a link
  // stays while replies to requests sent on it are still to come). A link
  // that the last answer leaves open ends after its idle time on the
  // virtual clock.
  bool WaitIdle() {
    const CMissionManager& missions = dialog.GetMissionManager();
    if (!PumpUntil([&] { return !missions.IsLinkConnected() || missions.IsLinkIdle(); })) return false;
    // Units that follow at once restart the idle time.
    PumpMessagesUntil([] { return false; }, 20);
    if (missions.IsLinkIdle()) clock.Advance(CMissionManager::IDLE_CLOSE_MS);
    return PumpUntil([&] { return !dialog.IsMissionActive() && !missions.IsLinkConnected(); });
  }
  tagGlobalUserData& User() { return *userInfo.GetGlobalUserData(); }

  VirtualClockScope clock;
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
  ASSERT_TRUE(PumpUntil([&] { return mine.m_SocietyInfo.dwSocietyID == society; }));
  ASSERT_TRUE(WaitIdle());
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

TEST_F(SocietyDialogServiceTest, TheListsAndCountsFollowEachChangeWithoutAsking) {
  CSocietyList& list = dialog.GetSocietyList();
  CSocietyMine& mine = dialog.GetSocietyMine();
  const auto listedMembers = [&](DWORD society) {
    const tagSocietyRankItem* row = list.GetSocietyListCtrl().SearchSocietyItem(society);
    return row != nullptr ? int(row->wMemberCount) : -1;
  };
  const auto cardName = [&] {
    constexpr int CARD_NAME_ID = 503;
    WCHAR name[SOCIETY_NAME_LENGTH + 1] = {};
    list.GetDlgItemText(CARD_NAME_ID, name, SOCIETY_NAME_LENGTH + 1);
    return std::u16string(name);
  };
  // The own society's count and its member list, once every answer is in.
  const auto membersShown = [&](int count) {
    return WaitIdle() && mine.m_SocietyInfo.wMemberCount == WORD(count) &&
           mine.GetMemberListCtrl().GetItemCount() == count;
  };
  // Founded: the new society is in the list.
  CopyFixedText(list.m_szNewSocietyName, SOCIETY_NAME_LENGTH, u"黑白棋社");
  CopyFixedText(list.m_szNewDeclaration, SOCIETY_DECLARATION_LENGTH, u"以棋会友");
  dialog.CreateSociety();
  ASSERT_TRUE(dialog.WaitBox(u"新社团建立成功!"));
  const DWORD society = DWORD(Count("SELECT society_id FROM societies WHERE chief_id = ?1", chief));
  ASSERT_TRUE(PumpUntil([&] { return listedMembers(society) == 1; }));
  ASSERT_TRUE(WaitIdle());

  // Approved: the member count and the member list show the newcomer.
  Run("INSERT INTO society_applications (user_id, society_id, applied) VALUES (?1, ?2, 0)", joiner, society);
  dialog.QueryApplyList();
  ASSERT_TRUE(PumpUntil([&] { return mine.GetApplyListCtrl().GetItemCount() == 1; }));
  ASSERT_TRUE(WaitIdle());
  mine.m_dwApplyUserID = joiner;
  dialog.ApproveApply();
  ASSERT_TRUE(dialog.WaitBox(u"批准成功!"));
  ASSERT_TRUE(membersShown(2));

  // Expelled: he leaves the member list.
  dialog.boxes.clear();
  mine.m_dwMemberID = joiner;
  dialog.ExpelMember();
  ASSERT_TRUE(dialog.WaitBox(u"操作成功!"));
  ASSERT_TRUE(membersShown(1));

  // Quit: the card forgets the society and the list counts one member less.
  Run("UPDATE accounts SET society_id = ?2, society_role = 1 WHERE user_id = ?1", joiner, society);
  Become(joiner, u"新人", 800);
  dialog.QuerySocietyList();
  ASSERT_TRUE(PumpUntil([&] { return listedMembers(society) == 2; }));
  ASSERT_TRUE(WaitIdle());
  list.UpdateSocietyInfo(&mine.m_SocietyInfo);
  ASSERT_EQ(cardName(), u"黑白棋社");
  dialog.QuitSociety();
  ASSERT_TRUE(dialog.WaitBox(u"退出社团成功!"));
  EXPECT_EQ(cardName(), u"");
  EXPECT_TRUE(PumpUntil([&] { return listedMembers(society) == 1; }));
}

TEST_F(SocietyDialogServiceTest, TheChiefAndHisManagersRunTheSocietyFromTheWindow) {
  const DWORD helper = AddAccount(u"helper", u"帮手");
  Run("INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, '甲社', ?2, 20000, 0)", 1, chief);
  for (const DWORD id : {chief, joiner, helper}) Run("UPDATE accounts SET society_id = 1 WHERE user_id = ?1 AND ?2", id, 1);
  Run("UPDATE accounts SET society_role = 5 WHERE user_id = ?1 AND ?2", chief, 1);
  CSocietyMine& mine = dialog.GetSocietyMine();
  // A request of the window, once it has heard every answer before (an
  // exchange that its last answer leaves open ends after the idle time),
  // and the box that its answer shows.
  const auto step = [&](const std::u16string& box, const std::function<void()>& request) {
    ASSERT_TRUE(WaitIdle());
    dialog.boxes.clear();
    request();
    ASSERT_TRUE(dialog.WaitBox(box));
  };
  const auto role = [&](DWORD id) { return Count("SELECT society_role FROM accounts WHERE user_id = ?1", id); };

  // The chief names a manager, who resigns again.
  Become(chief, u"团长", 1000);
  ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&mine));
  step(u"权限设置成功!", [&] { mine.m_dwMemberID = joiner; dialog.SetManager(); });
  EXPECT_EQ(role(joiner), SOCIETY_ROLE_MANAGER);
  Become(joiner, u"新人", 800);
  step(u"权限设置成功!", [&] { dialog.ResignManager(); });
  EXPECT_EQ(role(joiner), SOCIETY_ROLE_MEMBER);

  // Match board, grant, upgrade, new name, expulsion.
  Become(chief, u"团长", 1000);
  step(u"权限设置成功!", [&] {
    mine.m_SocietyInfo.dwSocietyID = 1;
    mine.m_dwMemberID = joiner;
    mine.m_cbMatchBoard = 3;
    dialog.SetMatchPlayer();
  });
  EXPECT_EQ(Count("SELECT society_board FROM accounts WHERE user_id = ?1", joiner), 3);
  step(u"操作成功!", [&] {
    mine.m_dwGrantMemberID = joiner;
    mine.m_lGrantAmount = 500;
    CopyFixedText(mine.m_szGrantReason, 32, u"冠军奖励");
    dialog.GrantFund();
  });
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", joiner), 1300);
  ASSERT_TRUE(WaitIdle());
  dialog.StartRequest(SUB_GP_SOCIETY_FUNDS);
  ASSERT_TRUE(PumpUntil([&] { return mine.GetFundListCtrl().GetItemCount() == 1; }));
  const tagSocietyFundItem paid = *mine.GetFundListCtrl().GetRowRecord(0);
  EXPECT_EQ(RECORD_TEXT(paid, szReceiver), u"新人");
  EXPECT_EQ(RECORD_TEXT(paid, szExplain), u"冠军奖励");
  EXPECT_EQ(INT64{paid.lFundChange}, -500);
  step(u"社团升级成功!", [&] { dialog.StartRequest(SUB_GP_SOCIETY_UPGRADE); });
  EXPECT_EQ(Count("SELECT level FROM societies WHERE society_id = ?1", 1), 2);
  EXPECT_EQ(Count("SELECT member_limit FROM societies WHERE society_id = ?1", 1), 100);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", 1), 9500);
  step(u"社团更名成功!", [&] {
    CopyFixedText(mine.m_szNewName, SOCIETY_NAME_LENGTH, u"乙社");
    dialog.RenameSociety();
  });
  EXPECT_EQ(Count("SELECT COUNT(*) FROM societies WHERE name = '乙社' AND society_id = ?1", 1), 1);
  step(u"操作成功!", [&] { mine.m_dwMemberID = helper; dialog.ExpelMember(); });
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", helper), 0);

  // The chief hands his office on and stays a manager.
  step(u"权限设置成功!", [&] { mine.m_dwMemberID = joiner; dialog.TransferChief(); });
  EXPECT_EQ(role(joiner), SOCIETY_ROLE_CHIEF);
  EXPECT_EQ(role(chief), SOCIETY_ROLE_MANAGER);
  EXPECT_EQ(Count("SELECT chief_id FROM societies WHERE society_id = ?1", 1), joiner);
}

TEST_F(SocietyDialogServiceTest, ALogoIsUploadedAndFetchedAndSocietiesMergeWithThePassword) {
  const DWORD other = AddAccount(u"other", u"别社长");
  FoundSociety(1, u"甲社", chief, 70);
  FoundSociety(2, u"丙社", other, 30);
  // A request of the window, once it has heard every answer before (an
  // exchange that its last answer leaves open ends after the idle time),
  // and the box that its answer shows.
  const auto step = [&](const std::u16string& box, const std::function<void()>& request) {
    ASSERT_TRUE(WaitIdle());
    dialog.boxes.clear();
    request();
    ASSERT_TRUE(dialog.WaitBox(box));
  };

  // The chief uploads a logo; the window fetches it into its cache.
  Become(chief, u"团长", 1000);
  step(u"新社徽上传成功!", [&] {
    dialog.m_LogoSocietyInfo.dwSocietyID = 1;
    std::fill(std::begin(dialog.m_cbLogoData), std::end(dialog.m_cbLogoData), BYTE(0x3C));
    dialog.StartRequest(SUB_GP_SOCIETY_UPLOAD_LOGO);
  });
  EXPECT_EQ(Count("SELECT logo_id FROM societies WHERE society_id = ?1", 1), 1);
  ASSERT_TRUE(WaitIdle());
  std::filesystem::remove_all(std::filesystem::path(folders.Work()) / "CustomLogo");
  dialog.GetLogoCache().Queue(1, 1);
  dialog.QueryCustomLogos();
  tagCustomLogoInfo cached{};
  ASSERT_TRUE(PumpUntil([&] { return CSocietyLogoCache::Load(1, 1, &cached); }));
  EXPECT_EQ(cached.cbLogoData[0], 0x3C);
  EXPECT_EQ(cached.cbLogoData[CUSTOM_LOGO_BYTES - 1], 0x3C);

  // The other chief invites; the chief accepts with his password.
  Become(other, u"别社长", 0);
  step(u"操作成功!", [&] {
    dialog.GetSocietyList().SetSelectSocietyID(1);
    dialog.InviteMerge();
  });
  EXPECT_EQ(Count("SELECT merge_inviter FROM societies WHERE society_id = ?1", 1), 2);
  ASSERT_TRUE(WaitIdle());
  Become(chief, u"团长", 1000);
  CSocietyMine& mine = dialog.GetSocietyMine();
  dialog.QueryMySociety();
  ASSERT_TRUE(PumpUntil([&] { return mine.m_dwMergeSocietyID == 2; }));
  step(u"密码不正确，不能合并社团！", [&] {
    CopyFixedText(mine.m_szPassword, 33, CMD5::PasswordDigest(u"wrong").c_str());
    dialog.AcceptMerge();
  });
  EXPECT_EQ(Count("SELECT COUNT(*) FROM societies WHERE society_id = ?1", 1), 1);
  step(u"社团合并成功!", [&] {
    CopyFixedText(mine.m_szPassword, 33, CMD5::PasswordDigest(u"pw-chief").c_str());
    dialog.AcceptMerge();
  });
  EXPECT_EQ(Count("SELECT COUNT(*) FROM societies WHERE society_id = ?1", 1), 0);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", chief), 2);
  EXPECT_EQ(Count("SELECT society_role FROM accounts WHERE user_id = ?1", chief), SOCIETY_ROLE_MEMBER);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", 2), 100);
  EXPECT_EQ(User().dwSocietyID, 2u);
}

TEST_F(SocietyDialogServiceTest, TheChallengePageAppliesForAnInstituteAndTheResidentLeavesIt) {
  const DWORD holder = AddAccount(u"holder", u"院主");
  FoundSociety(1, u"甲社", chief, 10000);
  FoundSociety(2, u"乙社", holder, 0);
  Run("UPDATE institutes SET resident_id = ?2, resident_since = strftime('%s', 'now') WHERE institute_id = ?1", 2, 2);
  CSocietyMine& mine = dialog.GetSocietyMine();
  CSocietyChallenge& page = dialog.GetSocietyChallenge();
  // The own society and the list that names the societies in the institute window.
  const auto enter = [&](DWORD id, const std::u16string& nickname) {
    ASSERT_TRUE(WaitIdle());
    Become(id, nickname, 1000);
    dialog.QueryMySociety();
    ASSERT_TRUE(PumpUntil([&] { return mine.m_SocietyInfo.dwSocietyID == User().dwSocietyID; }));
    // On the same link; the list's end concludes the exchange.
    dialog.QuerySocietyList();
    ASSERT_TRUE(PumpUntil([&] {
      return dialog.GetSocietyList().GetSocietyListCtrl().GetItemCount() == 2 && !dialog.IsMissionActive();
    }));
    dialog.boxes.clear();
  };
  const CPoint institute2(520, 300);
  ASSERT_EQ(CSocietyChallenge::HitTestInstitute(institute2), 2u);

  // The chief offers 4500 fund (at least the fee of 3000 and 1000) under 索索夫规则.
  enter(chief, u"团长");
  ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&page));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(page.m_InstituteState.dwChallenge[1], 0u);
  PushModalAnswer(INSTITUTE_RESULT_APPLY);
  PushModalAnswer(IDOK);  // the notice on offers
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgNumberEdit::IDC_NUMBER, u"4500", false});
  page.ClickInstitute(institute2);
  ASSERT_TRUE(dialog.WaitBox(u"操作成功!"));
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(Count("SELECT fund FROM institute_applications WHERE society_id = ?1 AND outcome = 0", 1), 4500);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", 1), 5500);
  // The state asked for again marks institute 2 as challenged.
  ASSERT_TRUE(PumpUntil([&] { return page.m_InstituteState.dwChallenge[1] != 0 && !dialog.IsMissionActive(); }));

  // The resident's chief leaves it, after the question: the challenger moves in.
  enter(holder, u"院主");
  PushModalAnswer(INSTITUTE_RESULT_QUIT);
  page.ClickInstitute(institute2);
  ASSERT_TRUE(dialog.WaitBox(u"操作成功!"));
  EXPECT_NE(std::find(dialog.boxes.begin(), dialog.boxes.end(), u"您确定要退出当前已入驻的棋院吗？"), dialog.boxes.end());
  EXPECT_EQ(Count("SELECT resident_id FROM institutes WHERE institute_id = ?1", 2), 1);
  ASSERT_TRUE(PumpUntil([&] { return page.m_InstituteState.dwChallenge[1] == 0 && !dialog.IsMissionActive(); }));
}

TEST_F(SocietyDialogServiceTest, TwoSocietiesOfficersAgreeOnAnExchangeMatchFromThePage) {
  const DWORD other = AddAccount(u"other", u"别社长");
  FoundSociety(1, u"甲社", chief, 500);
  FoundSociety(2, u"丙社", other, 0);
  Run("UPDATE accounts SET society_board = ?2 WHERE user_id = ?1", chief, 1);
  Run("UPDATE accounts SET society_board = ?2 WHERE user_id = ?1", other, 2);
  CSocietyExchange& page = dialog.GetSocietyExchange();
  const auto click = [&](UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  const auto shown = [&](UINT id) { return (::GetWindowLong(page.GetDlgItem(int(id))->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; };
  const auto clickRow = [&](int row) {
    NMITEMACTIVATE item{};
    item.hdr.hwndFrom = page.GetExchangeListCtrl().m_hWnd;
    item.hdr.idFrom = 1831;
    item.hdr.code = NM_CLICK;
    item.iItem = row;
    page.SendMessage(WM_NOTIFY, 1831, reinterpret_cast<LPARAM>(&item));
  };
  constexpr UINT IDC_SEND = 1833, IDC_ACCEPT = 1834;

  // The chief invites the other society from the list page's selection.
  Become(chief, u"团长", 1000);
  dialog.QuerySocietyList();
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetSocietyList().GetSocietyListCtrl().GetItemCount() == 2; }));
  ASSERT_TRUE(WaitIdle());
  dialog.PrepareExchangeInvitation(2);
  ASSERT_TRUE(page.m_hWnd != nullptr);
  click(IDC_SEND);
  ASSERT_TRUE(dialog.WaitBox(u"操作成功!"));
  ASSERT_TRUE(PumpUntil([&] { return page.GetExchangeListCtrl().GetItemCount() == 1; }));
  const tagSocietyExchangeListItemEx row = *page.GetExchangeListCtrl().GetRowRecord(0);
  EXPECT_EQ(RECORD_TEXT(row, szInviteSociety), u"甲社");
  EXPECT_EQ(RECORD_TEXT(row, szInvitedSociety), u"丙社");
  EXPECT_EQ(row.cbState, 0);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", 1), 200);
  // The own society follows the success; its answer names the chief's
  // society, so it must come before the other chief takes over, and so must
  // the society list that its first answer brings (its end closes the link).
  CSocietyMine& mine = dialog.GetSocietyMine();
  ASSERT_TRUE(PumpUntil([&] { return INT64{mine.m_SocietyInfo.lFund} == 200; }));
  ASSERT_TRUE(WaitIdle());

  // The other chief opens the row and accepts.
  Become(other, u"别社长", 0);
  dialog.boxes.clear();
  page.GetExchangeListCtrl().DeleteAllDataItems();
  dialog.ShowExchangePage();
  ASSERT_TRUE(PumpUntil([&] { return page.GetExchangeListCtrl().GetItemCount() == 1; }));
  clickRow(0);
  // The record replaces the invitation the page prepared (state 0xFF).
  ASSERT_TRUE(PumpUntil([&] { return page.m_ExchangeInfo.cbState == 0; }));
  EXPECT_EQ(DWORD{page.m_ExchangeInfo.dwInvitedSocietyID}, 2u);
  EXPECT_EQ(RECORD_TEXT(page.m_ExchangeInfo, szInvitePlayer[0]), u"团长");
  EXPECT_EQ(RECORD_TEXT(page.m_ExchangeInfo, szInvitedPlayer[1]), u"别社长");
  ASSERT_TRUE(shown(IDC_ACCEPT));
  click(IDC_ACCEPT);
  ASSERT_TRUE(dialog.WaitBox(u"操作成功!"));
  EXPECT_EQ(Count("SELECT state FROM society_exchanges WHERE invited_society = ?1", 2), 1);
  ASSERT_TRUE(PumpUntil([&] {
    const tagSocietyExchangeListItemEx* listed = page.GetExchangeListCtrl().GetRowRecord(0);
    return listed != nullptr && listed->cbState == 1;
  }));
  clickRow(0);
  ASSERT_TRUE(PumpUntil([&] { return page.m_ExchangeInfo.cbState == 1; }));
  EXPECT_FALSE(shown(IDC_ACCEPT));
}

}  // namespace
}  // namespace lobbyservice
