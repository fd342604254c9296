// The client's rank list against the service's rankings: each tab shows the
// accounts in the order of its ranking, with their societies and grades.

#include <gtest/gtest.h>

#include "lobby/services/CDlgRankList.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

class CRankWindow : public CDlgRankList {
public:
  // TCM_SETCURSEL moves the selection without notifying the parent, so the TCN_SELCHANGE a click
  // would cause is sent by hand. Without it the dialog would not hear of the new tab.
  void SelectTab(int tab) {
    CWnd* control = GetDlgItem(IDC_RANK_TAB);
    control->SendMessage(TCM_SETCURSEL, WPARAM(tab));
    NMHDR header{control->GetSafeHwnd(), IDC_RANK_TAB, UINT(TCN_SELCHANGE)};
    SendMessage(WM_NOTIFY, IDC_RANK_TAB, reinterpret_cast<LPARAM>(&header));
  }

protected:
  // Answers at once, so no message box can stop a test that is pumping messages.
  int ShowRankMessage(LPCTSTR, UINT, UINT) override { return IDOK; }
};

class RankListDialogTest : public LobbyServiceFixture {
protected:
  // The window goes while the ranks member is still alive, and the messages left over are pumped
  // before the fixture's base is torn down. The handle is null when a test ended before Create.
  ~RankListDialogTest() override {
    if (ranks.m_hWnd != nullptr) ranks.DestroyWindow();
    PumpPendingMessages();
  }
  // The nicknames of the rows, in order.
  std::vector<std::u16string> Shown() {
    std::vector<std::u16string> names;
    auto& list = ranks.GetRankListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) names.emplace_back(list.GetRowRecord(row)->szNickName);
    return names;
  }

  CRankWindow ranks;
};

TEST_F(RankListDialogTest, EachTabOrdersTheAccountsByItsRanking) {
  const DWORD rich = AddAccount(u"rich", u"富翁", true);
  const DWORD strong = AddAccount(u"strong", u"高手");
  const DWORD busy = AddAccount(u"busy", u"常客");
  // The amount is beyond 32 bits: cut to them it would read 705032704, which the last check of the
  // test would catch.
  Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", rich, 5000000000LL);
  Run("UPDATE accounts SET rating = ?2, gender = 0 WHERE user_id = ?1", strong, 2100);
  Run("UPDATE accounts SET experience = ?2 WHERE user_id = ?1", busy, 900);
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '黑白社', ?2, 0)", 7, strong);
  Run("UPDATE accounts SET society_id = ?2 WHERE user_id = ?1", strong, 7);
  ASSERT_TRUE(ranks.Create(IDD_DLG_RANK_LIST, nullptr));
  // The rows come in while messages are pumped, so the count is awaited before any row is read.
  ASSERT_TRUE(PumpUntil([&] { return ranks.GetRankListCtrl().GetItemCount() == 3; }));
  EXPECT_EQ(Shown()[0], u"高手");
  const tagUserRankItem* top = ranks.GetRankListCtrl().GetRowRecord(0);
  const WORD rank = top->wRank;
  const LONG rating = top->lRatingScore;
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(std::u16string(top->szSocietyName), u"黑白社");
  EXPECT_EQ(rating, 2100);
  // The grade of the rating, as the match panel names it for the same player.
  EXPECT_EQ(std::u16string(ranks.GetRankListCtrl().GetItemText(0, 3).GetString()), u"3段");

  struct Case {
    int tab;
    std::vector<std::u16string> order;
  };
  // Only one account has its silver or experience set here, so the other two tie and follow in the
  // order they were added: strong before busy by silver, rich before strong by level.
  const Case cases[] = {
      {3, {u"富翁", u"高手", u"常客"}},  // silver; equal values by account age
      {4, {u"常客", u"富翁", u"高手"}},  // level
      {2, {u"高手"}},  // women only
  };
  for (const Case& c : cases) {
    ranks.SelectTab(c.tab);
    // The whole list is compared, since the previous tab's rows may still be there just after the
    // switch.
    ASSERT_TRUE(PumpUntil([&] { return Shown() == c.order; })) << c.tab;
  }
  ranks.SelectTab(3);
  // The tab before showed only the woman, so the rich account on top means that the silver rows
  // have arrived. The check for an empty list must come first, as it guards the index.
  ASSERT_TRUE(PumpUntil([&] { return !Shown().empty() && Shown()[0] == u"富翁"; }));
  const LONGLONG silver = ranks.GetRankListCtrl().GetRowRecord(0)->lSilver;
  EXPECT_EQ(silver, 5000000000LL);
}

TEST_F(RankListDialogTest, ARankingWithoutPlayersLeavesNoOtherTabsRowsShown) {
  AddAccount(u"man", u"男棋手", true);
  ASSERT_TRUE(ranks.Create(IDD_DLG_RANK_LIST, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return Shown() == std::vector<std::u16string>{u"男棋手"}; }));
  ranks.SelectTab(2);  // women only: nobody
  // An empty list could also be one still waiting for its answer, so the request must have ended
  // too.
  EXPECT_TRUE(PumpUntil([&] { return Shown().empty() && !ranks.IsMissionActive(); }));
  ranks.SelectTab(1);
  EXPECT_TRUE(PumpUntil([&] { return Shown() == std::vector<std::u16string>{u"男棋手"}; }));
}

}  // namespace
}  // namespace lobbyservice
