// The client's store against the service's store: the goods on offer fill
// the tabs, a purchase is paid from the account and lands in the package,
// and using a prop takes it off again with its effect.

#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/services/CDlgStore.h"
#include "platform/itemvault/CItemvaultItem.h"
#include "service/DemoOutfit.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

class CStoreWindow : public CDlgStore {
public:
  std::vector<std::u16string> boxes;
  INT_PTR numberAnswer = 1;

  bool WaitBox(const std::u16string& text) {
    return PumpUntil([&] { return std::find(boxes.begin(), boxes.end(), text) != boxes.end(); });
  }

protected:
  int ShowStoreMessage(LPCTSTR text, UINT, UINT) override {
    boxes.emplace_back(text);
    return IDYES;
  }
  INT_PTR AskNumber(LPCTSTR, UINT, UINT, UINT) override { return numberAnswer; }
};

class StoreServiceTest : public LobbyServiceFixture {
protected:
  ~StoreServiceTest() override {
    if (store.m_hWnd != nullptr) store.DestroyWindow();
    PumpPendingMessages();
  }
  // Opens the store for the own user and waits for the goods and the package.
  void OpenStore() {
    store.ShowStore(false);
    ASSERT_TRUE(PumpUntil([&] { return store.IsListLoaded() && !store.IsMissionActive(); }));
  }
  CItemvaultItem* FirstOfTab(int tab) { return store.GetTabItem(tab, 0); }

  CStoreWindow store;
};

TEST_F(StoreServiceTest, ABuyIsPaidInIngotsAndLandsInThePackage) {
  const DWORD own = AddAccount(u"buyer", u"买家", true);
  Run("UPDATE accounts SET ingots = ?2 WHERE user_id = ?1", own, 25);
  Run("INSERT INTO packages (user_id, property_id, count) VALUES (?1, 18, ?2)", own, 3);
  userInfo.GetGlobalUserData()->dwIngot = 25;
  OpenStore();
  EXPECT_EQ(store.GetPropertyCount(PROPERTY_ID_SMALL_TRUMPET), 3);
  // Every tab with goods of the catalogue has some; the first personal one
  // is the silver week card at 10 ingots.
  EXPECT_GT(store.GetTabItemCount(0), 0);
  EXPECT_GT(store.GetTabItemCount(4), 0);
  ASSERT_NE(FirstOfTab(0), nullptr);
  const WORD bought = FirstOfTab(0)->GetPropertyID();
  EXPECT_EQ(bought, 1);

  store.numberAnswer = 2;
  store.SendMessage(WM_COMMAND, IDC_STORE_ITEM_FIRST, 0);
  ASSERT_TRUE(store.WaitBox(u"购买成功!"));
  EXPECT_EQ(store.GetPropertyCount(bought), 2);
  EXPECT_EQ(userInfo.GetGlobalUserData()->dwIngot, 5u);
  EXPECT_EQ(Count("SELECT ingots FROM accounts WHERE user_id = ?1", own), 5);
  EXPECT_EQ(Count("SELECT count FROM packages WHERE property_id = 1 AND user_id = ?1", own), 2);
  EXPECT_EQ(Count("SELECT SUM(count * price) FROM purchases WHERE user_id = ?1", own), 20);
}

TEST_F(StoreServiceTest, UsingAGiftPackAddsItsSilverAndEmptiesItsEntry) {
  const DWORD own = AddAccount(u"user", u"用家", true);
  Run("INSERT INTO packages (user_id, property_id, count) VALUES (?1, 11, ?2)", own, 1);
  OpenStore();
  ASSERT_EQ(store.GetPropertyCount(11), 1);
  ASSERT_EQ(store.GetPackage().m_nElementCount, 1);
  store.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(690 + 20, 85 + 20));
  ASSERT_TRUE(store.WaitBox(u"使用成功!"));
  EXPECT_EQ(store.GetPropertyCount(11), 0);
  EXPECT_EQ(userInfo.GetGlobalUserData()->lSilver, 1000);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), 1000);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM packages WHERE user_id = ?1", own), 0);
}

TEST_F(StoreServiceTest, ADemoAccountFindsPropsInItsPackage) {
  const DWORD own = AddAccount(u"demo", u"演示", true);
  ASSERT_TRUE(DemoOutfit::Equip(book.Database(), own));
  ASSERT_TRUE(DemoOutfit::Equip(book.Database(), own));
  OpenStore();
  EXPECT_EQ(store.GetPropertyCount(DemoOutfit::SMALL_TRUMPET), DemoOutfit::TRUMPETS);
  EXPECT_EQ(store.GetPropertyCount(DemoOutfit::FLOWER), DemoOutfit::FLOWERS);
}

}  // namespace
}  // namespace lobbyservice
