/*
 * Builds reply bodies for the store tests and drives the dialog as a user would. Offer, ListReply
 * and PackageReply make the bytes that tests pass to Reply or queue on the peer. The CTestStore
 * helpers turn cells, slots and tabs into window messages and control states. The fixture points
 * the client at its peer before a test runs and takes the window down afterwards.
 */
#include "tests/store/StoreTestSupport.h"

#include <algorithm>

#include "platform/sharedrift/CGlobalServer.h"
#include "platform/win32/MessageLoop.h"

namespace store {

tagPropertyInfo Offer(WORD id, DWORD price, BYTE priceKind, bool offered) {
  tagPropertyInfo info{};
  info.wPropertyID = id;
  info.cbPriceKind = priceKind;
  info.cbPropertyFlags = offered ? PROPERTY_FLAG_OFFERED : 0;
  info.dwPropertyPrice = price;
  return info;
}

std::vector<BYTE> ListReply(const std::vector<tagPropertyInfo>& offers) {
  // The count is a single byte, so a list must stay below 256 offers or it wraps.
  std::vector<BYTE> bytes{BYTE(offers.size())};
  for (const tagPropertyInfo& offer : offers) {
    const std::vector<BYTE> record = RecordBytes(offer);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// Carries no count: the number of entries follows from the length.
std::vector<BYTE> PackageReply(const std::vector<tagPropertyUserDataItem>& entries) {
  std::vector<BYTE> bytes;
  for (const tagPropertyUserDataItem& entry : entries) {
    const std::vector<BYTE> record = RecordBytes(entry);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

bool CTestStore::HasBox(const std::u16string& text) const {
  return std::any_of(boxes.begin(), boxes.end(), [&](const tagShownBox& box) { return box.text == text; });
}

void CTestStore::ClickPackageCell(int cell) {
  // The extra 20 pixels land inside the cell, not on its border. Cell 8 is column 2 of row 1, so x
  // = 690 + 90 + 20 = 800 and y = 85 + 45 + 20 = 150.
  const int x = PACKAGE_LEFT + cell % PACKAGE_COLUMNS * PACKAGE_CELL + 20;
  const int y = PACKAGE_TOP + cell / PACKAGE_COLUMNS * PACKAGE_CELL + 20;
  SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool CTestStore::IsControlEnabled(UINT id) const {
  CWnd* control = GetDlgItem(int(id));
  return control != nullptr && ::IsWindowEnabled(control->GetSafeHwnd());
}

bool CTestStore::IsControlVisible(UINT id) const {
  CWnd* control = GetDlgItem(int(id));
  // Reads the control's own style, because IsWindowVisible would also be false while the dialog
  // itself is hidden.
  return control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0;
}

int CTestStore::VisibleItemButtons() const {
  int shown = 0;
  for (int slot = 0; slot < PAGE_ITEM_COUNT; ++slot)
    shown += IsControlVisible(IDC_STORE_ITEM_FIRST + slot) && IsControlEnabled(IDC_STORE_ITEM_FIRST + slot) ? 1 : 0;
  return shown;
}

void CTestStore::SelectTab(int tab) {
  CWnd* control = GetDlgItem(IDC_STORE_TAB);
  ASSERT_NE(control, nullptr);
  control->SendMessage(TCM_SETCURSEL, WPARAM(tab));
  // TCM_SETCURSEL does not raise TCN_SELCHANGE, so the notification is sent by hand. Without it
  // the dialog would not learn of the new tab.
  NMHDR header{control->GetSafeHwnd(), IDC_STORE_TAB, UINT(TCN_SELCHANGE)};
  SendMessage(WM_NOTIFY, IDC_STORE_TAB, reinterpret_cast<LPARAM>(&header));
}

StoreTest::StoreTest() {
  User().dwUserID = STORE_USER_ID;
  CGlobalServer::SetLastServerName(peer.Address().c_str());
}

StoreTest::~StoreTest() {
  // The window goes first, while the store and peer still exist, and pumping then clears messages
  // left in the queue.
  if (store.m_hWnd != nullptr)
    store.DestroyWindow();
  PumpPendingMessages();
}

bool StoreTest::WaitPeer(WORD sub, std::size_t count) {
  return PumpUntil([&] { return peer.Count(sub) >= count; });
}

void StoreTest::LoadList(const std::vector<tagPropertyInfo>& offers) {
  // A failed assertion here leaves only this function, and the calling test goes on.
  ASSERT_TRUE(store.Create(IDD_DLG_STORE, nullptr));
  ASSERT_TRUE(store.Reply(SUB_GP_PROPERTY_LIST, ListReply(offers)));
}

}  // namespace store
