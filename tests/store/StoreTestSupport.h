#pragma once
// What the store tests share: a logon server for main 14, record builders,
// the global user of the test, and a store whose boxes and number dialog
// are scripted.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "lobby/services/CDlgStore.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/store/ServicePeer.h"

namespace store {

constexpr DWORD STORE_USER_ID = 5150;

tagPropertyInfo Offer(WORD id, DWORD price, BYTE priceKind = PROPERTY_PRICE_INGOT, bool offered = true);
std::vector<BYTE> ListReply(const std::vector<tagPropertyInfo>& offers);
std::vector<BYTE> PackageReply(const std::vector<tagPropertyUserDataItem>& entries);

struct tagShownBox {
  std::u16string text;
  UINT type;
  UINT seconds;
};

struct tagNumberAsk {
  std::u16string prompt;
  UINT minimum;
  UINT maximum;
  UINT initial;
};

class CTestStore : public CDlgStore {
public:
  std::vector<tagShownBox> boxes;
  int boxAnswer = IDOK;
  std::vector<tagNumberAsk> asks;
  INT_PTR numberAnswer = -1;

  bool Reply(WORD sub, const std::vector<BYTE>& data, WORD main = MDM_GP_PROPERTY) {
    return OnMissionData(DWORD(main) | (DWORD(sub) << 16), data.empty() ? nullptr : data.data(),
                         WORD(data.size()));
  }
  bool HasBox(const std::u16string& text) const;
  void Click(UINT id) { SendMessage(WM_COMMAND, id, 0); }
  // A click on a package cell (index into the grid).
  void ClickPackageCell(int cell);
  bool IsControlEnabled(UINT id) const;
  bool IsControlVisible(UINT id) const;
  int VisibleItemButtons() const;
  void SelectTab(int tab);

protected:
  int ShowStoreMessage(LPCTSTR text, UINT type, UINT seconds) override {
    boxes.push_back({text, type, seconds});
    return boxAnswer;
  }
  INT_PTR AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT initial) override {
    asks.push_back({prompt, minimum, maximum, initial});
    return numberAnswer;
  }
};

// Settings folders, the own user and a logon server for the store.
class StoreTest : public ::testing::Test {
protected:
  StoreTest();
  ~StoreTest() override;

  tagGlobalUserData& User() { return *userInfo.GetGlobalUserData(); }
  // Waits until the server got that many requests of main 14 with that sub.
  bool WaitPeer(WORD sub, std::size_t count);
  // The store with its window (hidden) and a list already loaded.
  void LoadList(const std::vector<tagPropertyInfo>& offers);

  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  ServicePeer peer{MDM_GP_PROPERTY};
  CTestStore store;
};

}  // namespace store
