/*
 * Tests the item catalogue and the store dialog that sells and uses its props. Most dialog tests
 * create the window with LoadList, feed server replies straight in through Reply, click controls,
 * and then check the user's balances, the package and the recorded boxes and number prompts. What
 * the dialog sends is read back from the loopback peer, and the last tests run whole exchanges
 * over that link. The catalogue and the user data outlive a single test, so tests set the balances
 * and prices they depend on.
 */
#include <gtest/gtest.h>

#include "platform/itemvault/CItemvaultManager.h"
#include "image/CPngImage.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/RepaintCheck.h"
#include "tests/store/StoreTestSupport.h"

namespace store {
namespace {

// Catalogue props of each category used below.
constexpr WORD kMemberCard = 1;     // personal
constexpr WORD kGiftBox = 12;       // gifts
constexpr WORD kFlower = 17;        // gifts
constexpr WORD kSmallTrumpet = 18;  // personal
constexpr WORD kClearRecord = 40;   // games
constexpr WORD kClearScores = 60;   // games
// Not in the catalogue: no item can be created for it, which lets tests check how lists, purchases
// and packages treat a prop the client cannot describe.
constexpr WORD kUnknown = 999;

// The catalogue is a singleton, so the item made here stays in it with the last terms given. Other
// tests must not count on a prop being absent or on its earlier price.
TEST(Itemvault, KnowsItsPropsAndTakesTheServersTerms) {
  CItemvaultManager& catalogue = CItemvaultManager::GetInstance();
  EXPECT_EQ(catalogue.CreatePropertyItem(kUnknown, PROPERTY_PRICE_INGOT, 5), nullptr);
  EXPECT_EQ(catalogue.SearchPropertyItem(kUnknown), nullptr);
  CItemvaultItem* item = catalogue.CreatePropertyItem(kSmallTrumpet, PROPERTY_PRICE_SILVER, 30);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetPropertyID(), kSmallTrumpet);
  EXPECT_EQ(item->GetPropertyPrice(), 30u);
  EXPECT_EQ(item->GetPriceKind(), PROPERTY_PRICE_SILVER);
  // The kind doubles as the tab number: this prop is filed under tab 0 in the list tests.
  EXPECT_EQ(item->GetPropertyKind(), 0);
  EXPECT_FALSE(item->GetPropertyName().IsEmpty());
  EXPECT_FALSE(item->GetPropertyDescribe().IsEmpty());
  // A later list changes the terms of the same item.
  EXPECT_EQ(catalogue.CreatePropertyItem(kSmallTrumpet, PROPERTY_PRICE_INGOT, 12), item);
  EXPECT_EQ(item->GetPropertyPrice(), 12u);
  EXPECT_EQ(item->GetPriceKind(), PROPERTY_PRICE_INGOT);
  tagPropertyImage image{};
  item->GetImageInfo(image);
  ASSERT_NE(image.hResInstance, nullptr);
  // Button pictures are strips of four squares side by side, while the small picture is a single
  // square. The fallback picture has to match the button layout, since it is drawn in the same
  // place.
  const struct {
    LPCTSTR name;
    int width, height;
  } pictures[] = {{image.pszButtonImage, 4 * PROPERTY_BUTTON_SIZE, PROPERTY_BUTTON_SIZE},
                  {image.pszSmallImage, PROPERTY_SMALL_SIZE, PROPERTY_SMALL_SIZE},
                  {PROPERTY_DEFAULT_IMAGE, 4 * PROPERTY_BUTTON_SIZE, PROPERTY_BUTTON_SIZE}};
  for (const auto& picture : pictures) {
    CPngImage png;
    ASSERT_TRUE(png.LoadImageW(image.hResInstance, picture.name));
    EXPECT_EQ(png.GetWidth(), picture.width);
    EXPECT_EQ(png.GetHeight(), picture.height);
  }
}

// A list is one count byte followed by exactly that many records. No bytes at all fails for want
// of a count, while a lone zero is a valid empty list. With two records, one byte less, one byte
// more or a claimed count of 3 is refused. No window is created here, so the check cannot depend
// on one.
TEST_F(StoreTest, ItemListFollowsItsSizeRule) {
  const std::vector<BYTE> two = ListReply({Offer(kSmallTrumpet, 10), Offer(kFlower, 10)});
  struct Case {
    std::vector<BYTE> data;
    bool accepted;
  } cases[] = {
      {{}, false},
      {{0}, true},
      {two, true},
      {std::vector<BYTE>(two.begin(), two.end() - 1), false},
      {[&] { auto more = two; more.push_back(0); return more; }(), false},
      {[&] { auto claim = two; claim[0] = 3; return claim; }(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store.Reply(SUB_GP_PROPERTY_LIST, c.data), c.accepted) << c.data.size();
}

// Of the six records, kUnknown is dropped because the catalogue lacks it and 19 because its
// offered flag is clear. The other four go to tabs 0, 2 and 4 by kind, and within a tab they keep
// the order of the list.
TEST_F(StoreTest, ListFilesOfferedKnownPropsUnderTheirTabs) {
  LoadList({Offer(kSmallTrumpet, 10), Offer(kClearRecord, 20), Offer(kUnknown, 1), Offer(19, 5, 0, false),
            Offer(kFlower, 3), Offer(kMemberCard, 100)});
  EXPECT_TRUE(store.IsListLoaded());
  EXPECT_EQ(store.GetTabItemCount(0), 2);
  EXPECT_EQ(store.GetTabItem(0, 0)->GetPropertyID(), kSmallTrumpet);
  EXPECT_EQ(store.GetTabItem(0, 1)->GetPropertyID(), kMemberCard);
  EXPECT_EQ(store.GetTabItemCount(2), 1);
  EXPECT_EQ(store.GetTabItem(2, 0)->GetPropertyID(), kClearRecord);
  EXPECT_EQ(store.GetTabItemCount(4), 1);
  EXPECT_EQ(store.GetTabItemCount(1), 0);
  // The list goes on with the package request on the same link.
  EXPECT_EQ(store.GetPendingRequest(), SUB_GP_PROPERTY_PACKAGE);
  ASSERT_TRUE(WaitPeer(SUB_GP_PROPERTY_PACKAGE, 1));
  // The request carries the user ID in its first four bytes.
  EXPECT_EQ(RecordOf<DWORD>(peer.Requests(SUB_GP_PROPERTY_PACKAGE)[0].data), STORE_USER_ID);
  // A new list replaces the old one.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_LIST, ListReply({Offer(kFlower, 3)})));
  EXPECT_EQ(store.GetTabItemCount(0), 0);
  EXPECT_EQ(store.GetTabItemCount(4), 1);
}

// The reply holds 130 records and is still accepted, but the two kClearRecord entries at positions
// 129 and 130 are not filed, so tab 2 stays empty. Repeats are not merged: 128 records of one prop
// make 128 entries.
TEST_F(StoreTest, OnlyTheFirst128RecordsAreRead) {
  std::vector<tagPropertyInfo> offers(128, Offer(kSmallTrumpet, 10));
  offers.push_back(Offer(kClearRecord, 10));
  offers.push_back(Offer(kClearRecord, 10));
  LoadList(offers);
  EXPECT_EQ(store.GetTabItemCount(0), 128);
  EXPECT_EQ(store.GetTabItemCount(2), 0);
}

// Nine items on tab 0 make page 0 with eight and page 1 with one. Page numbers start at 0, and a
// click past either end leaves the page where it is.
TEST_F(StoreTest, PagesHoldEightItemsEach) {
  std::vector<tagPropertyInfo> offers(9, Offer(kSmallTrumpet, 10));
  offers.push_back(Offer(kClearRecord, 10));
  LoadList(offers);
  EXPECT_EQ(store.VisibleItemButtons(), 8);
  EXPECT_FALSE(store.IsControlEnabled(IDC_STORE_PREV_PAGE));
  EXPECT_TRUE(store.IsControlEnabled(IDC_STORE_NEXT_PAGE));

  store.Click(IDC_STORE_NEXT_PAGE);
  EXPECT_EQ(store.GetCurrentPage(), 1);
  EXPECT_EQ(store.VisibleItemButtons(), 1);
  EXPECT_FALSE(store.IsControlEnabled(IDC_STORE_NEXT_PAGE));
  EXPECT_TRUE(store.IsControlEnabled(IDC_STORE_PREV_PAGE));
  store.Click(IDC_STORE_NEXT_PAGE);
  EXPECT_EQ(store.GetCurrentPage(), 1);

  store.Click(IDC_STORE_PREV_PAGE);
  EXPECT_EQ(store.GetCurrentPage(), 0);
  store.Click(IDC_STORE_PREV_PAGE);
  EXPECT_EQ(store.GetCurrentPage(), 0);

  // Moves to page 1 first, so the check after the tab change shows that choosing a tab goes back
  // to page 0. Otherwise tab 2, with its single item, would open on an empty page.
  store.Click(IDC_STORE_NEXT_PAGE);
  store.SelectTab(2);
  EXPECT_EQ(store.GetCurrentTab(), 2);
  EXPECT_EQ(store.GetCurrentPage(), 0);
  EXPECT_EQ(store.VisibleItemButtons(), 1);
  EXPECT_FALSE(store.IsControlEnabled(IDC_STORE_NEXT_PAGE));
  store.SelectTab(3);
  EXPECT_EQ(store.VisibleItemButtons(), 0);
}

TEST_F(StoreTest, RefreshDoesNothingAndCloseHides) {
  LoadList({Offer(kSmallTrumpet, 10)});
  // An empty package is a valid reply. It is given before the requests are counted, so the package
  // step that follows a list is over by then.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE, {}));
  const std::size_t sent = peer.Requests().size();
  store.ShowWindow(SW_SHOW);
  store.Click(IDC_STORE_REFRESH);
  PumpPendingMessages();
  EXPECT_EQ(peer.Requests().size(), sent);
  EXPECT_TRUE(store.IsWindowVisible());
  store.Click(IDC_STORE_CLOSE);
  EXPECT_FALSE(store.IsWindowVisible());
  // Closing only hides the dialog. The window survives, so the loaded list and package can be
  // shown again.
  EXPECT_NE(store.m_hWnd, nullptr);
}

// Buying.

struct tagBuyCase {
  // The first four fields set the scene and the last is the upper limit expected in the number
  // prompt.
  DWORD ingots;
  LONGLONG silver;
  BYTE priceKind;
  DWORD price;
  UINT offered;  // 0: refused with a box
};

TEST_F(StoreTest, BuyOffersWhatTheBalanceAffords) {
  // The limit is the balance divided by the price, capped at 10: 25 ingots at 10 offer 2, and 1000
  // at 10 would give 100 but offer 10. Below one unit the purchase is refused. A price of 0 avoids
  // the division and offers 10, unless the silver is negative. A price kind that is neither ingots
  // nor silver offers 1 whatever the balance.
  const tagBuyCase cases[] = {
      {25, 0, PROPERTY_PRICE_INGOT, 10, 2},    {1000, 0, PROPERTY_PRICE_INGOT, 10, 10},
      {10, 0, PROPERTY_PRICE_INGOT, 10, 1},    {9, 0, PROPERTY_PRICE_INGOT, 10, 0},
      {0, 35, PROPERTY_PRICE_SILVER, 10, 3},   {0, 5, PROPERTY_PRICE_SILVER, 10, 0},
      {0, -1, PROPERTY_PRICE_SILVER, 0, 0},    {0, -50, PROPERTY_PRICE_SILVER, 10, 0},
      {0, 100, PROPERTY_PRICE_SILVER, 0, 10},  {0, 0, PROPERTY_PRICE_INGOT, 0, 10},
      {0, 0, 7, 50, 1},
  };
  LoadList({Offer(kSmallTrumpet, 1)});
  for (const tagBuyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ingots << " " << c.silver << " " << int(c.priceKind) << " " << c.price);
    // Reprices the item already on the tab: the catalogue returns the same object for a known ID,
    // so the list need not be loaded again for each case.
    ASSERT_NE(CItemvaultManager::GetInstance().CreatePropertyItem(kSmallTrumpet, c.priceKind, c.price),
              nullptr);
    User().dwIngot = c.ingots;
    User().lSilver = c.silver;
    // The recorders only grow, so they are emptied to make the counts below belong to this case
    // alone.
    store.boxes.clear();
    store.asks.clear();
    store.Click(IDC_STORE_ITEM_FIRST);
    if (c.offered == 0) {
      EXPECT_TRUE(store.asks.empty());
      ASSERT_EQ(store.boxes.size(), 1u);
      EXPECT_EQ(store.boxes[0].text, c.priceKind == PROPERTY_PRICE_INGOT ? u"对不起，您的元宝余额不足，不能购买！"
                                                                        : u"对不起，您的银两余额不足，不能购买！");
      EXPECT_EQ(store.boxes[0].type, UINT(MB_ICONERROR));
      EXPECT_EQ(store.boxes[0].seconds, 30u);
      continue;
    }
    EXPECT_TRUE(store.boxes.empty());
    ASSERT_EQ(store.asks.size(), 1u);
    EXPECT_EQ(store.asks[0].prompt, u"请输入购买【小喇叭】的数量");
    EXPECT_EQ(store.asks[0].minimum, 1u);
    EXPECT_EQ(store.asks[0].maximum, c.offered);
    EXPECT_EQ(store.asks[0].initial, 1u);
  }
}

TEST_F(StoreTest, BuySendsTheChosenCount) {
  User().dwIngot = 100;
  LoadList({Offer(kFlower, 10)});
  store.SelectTab(4);
  ASSERT_TRUE(WaitPeer(SUB_GP_PROPERTY_PACKAGE, 1));
  // Both a negative answer and zero count as no purchase. Pumping before the count gives a wrongly
  // sent request the chance to go out.
  store.numberAnswer = -1;
  store.Click(IDC_STORE_ITEM_FIRST);
  store.numberAnswer = 0;
  store.Click(IDC_STORE_ITEM_FIRST);
  PumpPendingMessages();
  EXPECT_EQ(peer.Count(SUB_GP_PROPERTY_BUY), 0u);

  store.numberAnswer = 4;
  store.Click(IDC_STORE_ITEM_FIRST);
  ASSERT_TRUE(WaitPeer(SUB_GP_PROPERTY_BUY, 1));
  const std::vector<BYTE> sent = peer.Requests(SUB_GP_PROPERTY_BUY)[0].data;
  // Two WORDs, two DWORDs and a BYTE without padding: 2 + 2 + 4 + 4 + 1 = 13. The size is checked
  // first because RecordOf would quietly fill a short packet with zeros.
  ASSERT_EQ(sent.size(), 13u);
  const auto request = RecordOf<tagPropertyBuyRequest>(sent);
  EXPECT_EQ(WORD(request.wPropertyID), kFlower);
  EXPECT_EQ(WORD(request.wPropertyCount), 4);
  EXPECT_EQ(DWORD(request.dwUserID), STORE_USER_ID);
  EXPECT_EQ(DWORD(request.dwReserved), 0u);
  EXPECT_EQ(BYTE(request.cbReserved), 0);
}

TEST_F(StoreTest, BoughtTakesThePriceAndFillsThePackage) {
  User().dwIngot = 100;
  User().lSilver = 500;
  LoadList({Offer(kFlower, 10)});
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE, {}));

  // The values are prop, count, unit price and price kind, with kind 0 paid in ingots: 100 - 3 *
  // 10 leaves 70. The shown balance follows at once, without waiting for the timer.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_BOUGHT, RecordBytes(tagPurchaseResult{kFlower, 3, 10, 0})));
  EXPECT_EQ(User().dwIngot, 70u);
  EXPECT_EQ(store.GetShownIngot(), 70u);
  EXPECT_EQ(store.GetPropertyCount(kFlower), 3);
  ASSERT_EQ(store.boxes.size(), 1u);
  EXPECT_EQ(store.boxes[0].text, u"购买成功!");
  EXPECT_EQ(store.boxes[0].type, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(store.boxes[0].seconds, 20u);

  // Kind 1 is paid in silver: 500 - 2 * 40 leaves 420. The price comes from the reply, not from
  // the list, where this prop costs 10. The two props join the three already owned in one package
  // entry.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_BOUGHT, RecordBytes(tagPurchaseResult{kFlower, 2, 40, 1})));
  EXPECT_EQ(User().lSilver, 420);
  EXPECT_EQ(User().dwIngot, 70u);
  EXPECT_EQ(store.GetPropertyCount(kFlower), 5);
  EXPECT_EQ(store.GetPackage().m_nElementCount, 1);

  // A prop the catalogue does not know is paid for but not filed.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_BOUGHT, RecordBytes(tagPurchaseResult{kUnknown, 1, 5, 0})));
  EXPECT_EQ(User().dwIngot, 65u);
  EXPECT_EQ(store.GetPropertyCount(kUnknown), 0);
  // A cost above the ingots leaves none rather than wrapping round.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_BOUGHT, RecordBytes(tagPurchaseResult{kFlower, 10, 10, 0})));
  EXPECT_EQ(User().dwIngot, 0u);
}

// Using.

TEST_F(StoreTest, UsingAskedForByKindOfProp) {
  LoadList({});
  ASSERT_TRUE(WaitPeer(SUB_GP_PROPERTY_PACKAGE, 1));
  // Package cells follow the order of the entries, so the clicks below reach the card at 0, the
  // flower at 1, the trumpet at 2, the unknown prop at 3 and an empty cell at 4.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE,
                          PackageReply({{kMemberCard, 3}, {kFlower, 2}, {kSmallTrumpet, 4}, {kUnknown, 1}})));

  // Props by count: the number dialog up to the owned count.
  store.numberAnswer = 2;
  store.ClickPackageCell(0);
  ASSERT_EQ(store.asks.size(), 1u);
  EXPECT_EQ(store.asks[0].prompt, u"请输入使用【银牌会员周卡】的数量");
  EXPECT_EQ(store.asks[0].maximum, 3u);
  ASSERT_TRUE(WaitPeer(SUB_GP_PROPERTY_USE, 1));
  auto sent = peer.Requests(SUB_GP_PROPERTY_USE)[0].data;
  // Two WORDs and two DWORDs, one byte shorter than a purchase because there is no trailing
  // reserved BYTE.
  ASSERT_EQ(sent.size(), 12u);
  auto request = RecordOf<tagPropertyUseRequest>(sent);
  EXPECT_EQ(WORD(request.wPropertyID), kMemberCard);
  EXPECT_EQ(WORD(request.wPropertyCount), 2);
  EXPECT_EQ(DWORD(request.dwUserID), STORE_USER_ID);
  EXPECT_EQ(DWORD(request.dwReserved), 0u);

  // Props used one at a time: a question, acted on only for Yes.
  store.boxAnswer = IDNO;
  store.ClickPackageCell(1);
  ASSERT_EQ(store.boxes.size(), 1u);
  EXPECT_EQ(store.boxes[0].text, u"您确认要使用【魅力鲜花】吗？");
  EXPECT_EQ(store.boxes[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
  EXPECT_EQ(store.boxes[0].seconds, 0u);
  store.boxAnswer = IDYES;
  store.ClickPackageCell(1);
  ASSERT_TRUE(WaitPeer(SUB_GP_PROPERTY_USE, 2));
  request = RecordOf<tagPropertyUseRequest>(peer.Requests(SUB_GP_PROPERTY_USE)[1].data);
  EXPECT_EQ(WORD(request.wPropertyID), kFlower);
  // One flower is used although two are owned, because this path does not ask for a number.
  EXPECT_EQ(WORD(request.wPropertyCount), 1);

  // Trumpets, props the catalogue does not know and empty cells: nothing.
  store.boxes.clear();
  store.asks.clear();
  store.ClickPackageCell(2);
  store.ClickPackageCell(3);
  store.ClickPackageCell(4);
  PumpPendingMessages();
  EXPECT_TRUE(store.boxes.empty());
  EXPECT_TRUE(store.asks.empty());
  EXPECT_EQ(peer.Count(SUB_GP_PROPERTY_USE), 2u);
}

TEST_F(StoreTest, UsedTakesThePropsOffThePackage) {
  LoadList({});
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE, PackageReply({{kMemberCard, 5}, {kFlower, 1}})));
  // The four zeros keep the user's own data out of this test, which looks only at the package.
  const auto used = [](WORD id, WORD count) { return RecordBytes(tagUseResult{id, count, 0, 0, 0, 0}); };
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_USED, used(kMemberCard, 2)));
  EXPECT_EQ(store.GetPropertyCount(kMemberCard), 3);
  ASSERT_EQ(store.boxes.size(), 1u);
  EXPECT_EQ(store.boxes[0].text, u"使用成功!");
  EXPECT_EQ(store.boxes[0].type, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(store.boxes[0].seconds, 20u);
  // Using the last one removes the entry itself, so the element count drops from 2 to 1.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_USED, used(kFlower, 1)));
  EXPECT_EQ(store.GetPropertyCount(kFlower), 0);
  EXPECT_EQ(store.GetPackage().m_nElementCount, 1);
  // Three cards are left and seven are reported used. The entry goes away, and the count does not
  // wrap below zero.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_USED, used(kMemberCard, 7)));
  EXPECT_EQ(store.GetPackage().m_nElementCount, 0);
}

// The package is empty throughout, so the changes to the user come from the reply alone and do not
// need the prop to be owned. The prop ID decides which of the reply's values apply: 250 adds to
// silver, 9 adds to charm, 2 becomes the member order and 30 the member days.
TEST_F(StoreTest, UsedChangesTheOwnUserByProp) {
  LoadList({});
  struct Case {
    // Gets the user data from just before and just after the reply, so a case can check what must
    // stay as well as what must change.
    WORD id;
    void (*check)(const tagGlobalUserData& before, const tagGlobalUserData& after);
  } cases[] = {
      {3, [](const tagGlobalUserData&, const tagGlobalUserData& after) {
         EXPECT_EQ(after.cbMemberOrder, 2);
         EXPECT_EQ(after.wMemberDays, 30);
         EXPECT_EQ(after.lSilver, 1000);
       }},
      {kGiftBox, [](const tagGlobalUserData& before, const tagGlobalUserData& after) {
         // The flag is added to those already set: 0x1 becomes 0x40001. The silver grows from 1000
         // to 1250.
         EXPECT_EQ(after.dwUserFlags, before.dwUserFlags | 0x40000u);
         EXPECT_EQ(after.lSilver, 1250);
         EXPECT_EQ(after.cbMemberOrder, before.cbMemberOrder);
       }},
      {14, [](const tagGlobalUserData& before, const tagGlobalUserData& after) {
         EXPECT_EQ(after.dwUserFlags, before.dwUserFlags | 0x100000u);
       }},
      {kFlower, [](const tagGlobalUserData& before, const tagGlobalUserData& after) {
         EXPECT_EQ(after.dwCharm, before.dwCharm + 9);
         EXPECT_EQ(after.lSilver, before.lSilver);
       }},
      {kClearRecord, [](const tagGlobalUserData& before, const tagGlobalUserData& after) {
         EXPECT_EQ(after.dwWinCount + after.dwLostCount + after.dwDrawCount, 0u);
         EXPECT_EQ(after.dwWealth, before.dwWealth);
         EXPECT_EQ(after.dwUnknownCounterB, before.dwUnknownCounterB);
       }},
      {kClearScores, [](const tagGlobalUserData& before, const tagGlobalUserData& after) {
         EXPECT_EQ(after.dwUnknownCounterB + after.dwUnknownCounterC + after.dwUnknownCounterA, 0u);
         EXPECT_EQ(after.lUnknownCounterD, 0);
         EXPECT_EQ(after.dwWinCount, before.dwWinCount);
         EXPECT_EQ(after.dwIngot, before.dwIngot);
       }},
      {kSmallTrumpet, [](const tagGlobalUserData& before, const tagGlobalUserData& after) {
         // Comparing the whole record shows that a trumpet changes no field, including those the
         // other cases do not look at.
         EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The same user record serves every case, so its fields are set afresh in each pass. They
    // start non-zero, which makes a cleared field differ from an untouched one.
    tagGlobalUserData& user = User();
    user.cbMemberOrder = 1;
    user.wMemberDays = 3;
    user.lSilver = 1000;
    user.dwUserFlags = 0x1;
    user.dwCharm = 4;
    user.dwWealth = 8;
    user.dwWinCount = 5;
    user.dwLostCount = 6;
    user.dwDrawCount = 7;
    user.dwUnknownCounterB = 1;
    user.dwUnknownCounterC = 2;
    user.lUnknownCounterD = 3;
    user.dwUnknownCounterA = 4;
    user.dwIngot = 77;
    const tagGlobalUserData before = user;
    ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_USED, RecordBytes(tagUseResult{c.id, 1, 250, 9, 2, 30})));
    c.check(before, user);
  }
}

TEST_F(StoreTest, FailureRepliesAndSizes) {
  LoadList({});
  // The failure box has a fixed text, and the bytes sent with the reply do not affect it.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_FAILURE, {1, 2, 3}));
  ASSERT_EQ(store.boxes.size(), 1u);
  EXPECT_EQ(store.boxes[0].text, u"操作失败!");
  EXPECT_EQ(store.boxes[0].type, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(store.boxes[0].seconds, 20u);

  // Three bytes are not a whole number of package entries. The other two replies have a fixed
  // size, 9 bytes for a purchase and 19 for a use, and are refused one byte to either side of it.
  EXPECT_FALSE(store.Reply(SUB_GP_PROPERTY_PACKAGE, {1, 2, 3}));
  EXPECT_FALSE(store.Reply(SUB_GP_PROPERTY_BOUGHT, std::vector<BYTE>(8)));
  EXPECT_FALSE(store.Reply(SUB_GP_PROPERTY_BOUGHT, std::vector<BYTE>(10)));
  EXPECT_FALSE(store.Reply(SUB_GP_PROPERTY_USED, std::vector<BYTE>(18)));
  EXPECT_FALSE(store.Reply(SUB_GP_PROPERTY_USED, std::vector<BYTE>(20)));
  // These sub-commands are accepted and have no visible effect: the box count below is still the
  // one from the failure reply.
  for (WORD sub : {102, 103, 104, 107})
    EXPECT_TRUE(store.Reply(sub, {1}));
  // As a list this would break the size rule, since it claims one record and brings a single byte.
  // With 9 as the third argument it is accepted without being read as a list.
  EXPECT_TRUE(store.Reply(SUB_GP_PROPERTY_LIST, {1, 2}, 9));
  EXPECT_EQ(store.boxes.size(), 1u);
  EXPECT_EQ(store.GetPackage().m_nElementCount, 0);
}

// m_nElementCount counts entries, not props owned. Decreasing a prop that is not in the package
// changes nothing, and one that reaches zero is removed, which moves prop 19 down to index 0.
TEST_F(StoreTest, PackageCountsAndDecrease) {
  LoadList({});
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE, PackageReply({{kSmallTrumpet, 5}, {19, 1}})));
  EXPECT_EQ(store.GetPropertyCount(kSmallTrumpet), 5);
  EXPECT_EQ(store.GetPropertyCount(kFlower), 0);
  store.DecreaseProperty(kSmallTrumpet, 2);
  EXPECT_EQ(store.GetPropertyCount(kSmallTrumpet), 3);
  store.DecreaseProperty(kFlower, 1);
  EXPECT_EQ(store.GetPackage().m_nElementCount, 2);
  store.DecreaseProperty(kSmallTrumpet, 3);
  EXPECT_EQ(store.GetPropertyCount(kSmallTrumpet), 0);
  EXPECT_EQ(store.GetPackage().m_nElementCount, 1);
  EXPECT_EQ(store.GetPackage().GetAt(0).wPropertyID, 19);
  // A new package replaces the old one.
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE, PackageReply({{kFlower, 2}})));
  EXPECT_EQ(store.GetPropertyCount(19), 0);
  EXPECT_EQ(store.GetPropertyCount(kFlower), 2);
}

// Cells are 45 pixels square from (690, 85), six to a row, and the number is row * 6 + column. For
// (959, 444) that is row 7 and column 5, so 47. The right and bottom border lines still count as
// inside, so (960, 445) gives row 8 and column 6, which makes 54. One pixel further out gives
// 0xFFFF.
TEST(StorePackage, HitTestOfTheGrid) {
  const struct {
    int x, y;
    WORD cell;
  } cases[] = {
      {690, 85, 0},     {734, 129, 0},     {735, 85, 1},  {690, 130, 6}, {959, 444, 47},
      {960, 445, 54},   {689, 100, 0xFFFF}, {700, 84, 0xFFFF}, {961, 100, 0xFFFF}, {700, 446, 0xFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDlgStore::HitTestPackage(CPoint(c.x, c.y)), c.cell) << c.x << "," << c.y;
}

TEST_F(StoreTest, HoverFollowsOwnedCells) {
  LoadList({});
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_PACKAGE, PackageReply({{kFlower, 2}})));
  store.MoveWindow(0, 0, 980, 575);
  // WM_SETCURSOR is sent directly after the injected move, so the dialog has worked out the
  // hovered cell before it is read.
  const auto hover = [&](int x, int y) {
    InjectMouseMoveTo(store.m_hWnd, POINT{x, y});
    PumpPendingMessages();
    store.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(store.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return store.GetHoverCell();
  };
  EXPECT_EQ(hover(700, 100), 0);
  // The name label of a top-row cell shows whole: the tab strip above the
  // grid covers none of it.
  store.ShowWindow(SW_SHOW);
  // Paints at once, so the picture taken next already holds the label of the hovered cell.
  store.UpdateWindow();
  const Surface shown = WindowPicture(store.m_hWnd);
  // Starts inside out, so the first matching pixel sets all four sides. If none matches, the width
  // and height stay negative and the size checks fail. Right and bottom lie one past the last
  // pixel.
  RECT label{shown.Width(), shown.Height(), 0, 0};
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = CDlgStore::PACKAGE_LEFT - 10; x < shown.Width(); ++x)
      if (ColorFromPixel(shown.At(x, y)) == RGB(240, 240, 240)) {
        label.left = std::min<LONG>(label.left, x);
        label.top = std::min<LONG>(label.top, y);
        label.right = std::max<LONG>(label.right, x + 1);
        label.bottom = std::max<LONG>(label.bottom, y + 1);
      }
  EXPECT_GE(label.right - label.left, 96);
  EXPECT_GE(label.bottom - label.top, 16);
  // x = 750 falls in column 1, which is inside the grid but holds no prop. The next point is
  // outside the grid, and both give the same result.
  EXPECT_EQ(hover(750, 100), CDlgStore::NO_PACKAGE_CELL);
  EXPECT_EQ(hover(100, 100), CDlgStore::NO_PACKAGE_CELL);
}

TEST_F(StoreTest, TimerFollowsTheBalances) {
  LoadList({});
  User().dwIngot = 31;
  User().lSilver = -4;
  // Sending the timer message directly tests the handler without waiting for the interval.
  // Negative silver is shown as it is, not raised to zero.
  store.SendMessage(WM_TIMER, IDI_STORE_BALANCE);
  EXPECT_EQ(store.GetShownIngot(), 31u);
  EXPECT_EQ(store.GetShownSilver(), -4);
}

// The mission on loopback.

TEST_F(StoreTest, ShowLoadsTheListOnceAndThePackageEachTime) {
  // The answers are queued before the store is shown, because a request that finds no answer
  // waiting gets none later.
  peer.Answer(SUB_GP_PROPERTY_LIST, {{SUB_GP_PROPERTY_LIST, ListReply({Offer(kSmallTrumpet, 10)})}});
  peer.Answer(SUB_GP_PROPERTY_PACKAGE, {{SUB_GP_PROPERTY_PACKAGE, PackageReply({{kSmallTrumpet, 2}})}});
  store.ShowStore(true);
  ASSERT_NE(store.m_hWnd, nullptr);
  EXPECT_TRUE(store.IsWindowVisible());
  ASSERT_TRUE(PumpUntil([&] { return store.GetPropertyCount(kSmallTrumpet) == 2; }));
  EXPECT_TRUE(store.IsListLoaded());
  ASSERT_EQ(peer.Count(SUB_GP_PROPERTY_LIST), 1u);
  EXPECT_TRUE(peer.Requests(SUB_GP_PROPERTY_LIST)[0].data.empty());
  // The list and the package that follows it share one link.
  EXPECT_EQ(peer.Links(), 1);

  // Answers are used up once, so the second showing needs its own. The different count, 7 instead
  // of 2, proves that the package was fetched again.
  peer.Answer(SUB_GP_PROPERTY_PACKAGE, {{SUB_GP_PROPERTY_PACKAGE, PackageReply({{kSmallTrumpet, 7}})}});
  // Passing false leaves the window hidden but still fetches the package.
  store.ShowStore(false);
  EXPECT_FALSE(store.IsWindowVisible());
  ASSERT_TRUE(PumpUntil([&] { return store.GetPropertyCount(kSmallTrumpet) == 7; }));
  EXPECT_EQ(peer.Count(SUB_GP_PROPERTY_LIST), 1u);
  EXPECT_EQ(peer.Count(SUB_GP_PROPERTY_PACKAGE), 2u);
  EXPECT_TRUE(store.boxes.empty());
}

TEST_F(StoreTest, AnUnreachableServerEndsInTheStoresBox) {
  // Replaces the peer's address set by the fixture with port 1 on loopback, and relies on nothing
  // listening there.
  CGlobalServer::SetLastServerName(u"127.0.0.1:1");
  store.ShowStore(false);
  ASSERT_TRUE(PumpUntil([&] { return !store.boxes.empty(); }));
  EXPECT_EQ(store.boxes[0].text, u"连接服务器超时，请稍后再次重试！");
  EXPECT_EQ(store.boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(store.boxes[0].seconds, 30u);
}

}  // namespace
}  // namespace store
