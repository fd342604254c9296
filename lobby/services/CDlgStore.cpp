/*
 * Runs a shop dialog: a tabbed, paged grid of goods on the left and the user's package on the
 * right. Each server exchange starts in ActivateRequest, which records a request code;
 * OnMissionConnected sends the matching packet and OnMissionData hands the reply to one of the
 * OnProperty handlers. The handlers change the tab arrays, the package or the user's record, and
 * RefreshPage turns the current tab and page into button states and slot texts that the drawing
 * code reads. The selected property and count must be set before a buy or use request starts,
 * because the packet is built from them only on connection.
 */
#include "lobby/services/CDlgStore.h"

#include <algorithm>
#include <cstring>

#include "lobby/base/ServiceMission.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/itemvault/CItemvaultItem.h"
#include "platform/itemvault/CItemvaultManager.h"
#include "platform/itemvault/ItemvaultResource.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CPen.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "protocol/GameListRecords.h"

namespace {

constexpr int STORE_WIDTH = 980;
constexpr int STORE_HEIGHT = 575;
// How long message boxes stay, handed to ShowBox through ShowStoreMessage. The yes/no question in
// OnUsePackageItem passes 0 instead.
constexpr UINT FAILURE_SECONDS = 30;
constexpr UINT NOTICE_SECONDS = 20;
// Upper limit for one purchase, whatever the balance would allow. It is also the limit for goods
// with a price of zero, where no quotient can be formed.
constexpr WORD MOST_BOUGHT = 10;
constexpr int NAME_LENGTH = 10;
// Both the drawn size of a price icon and the step between icons in the strip image, so the price
// kind times this value gives the source x.
constexpr int PRICE_ICON_SIZE = 16;
constexpr COLORREF PANEL_COLOR = RGB(250, 246, 236);
constexpr COLORREF PANEL_EDGE = RGB(196, 180, 150);
constexpr COLORREF LABEL_BACK = RGB(240, 240, 240);
constexpr COLORREF LABEL_EDGE = RGB(153, 149, 103);

const TCHAR* const kTabNames[CDlgStore::TAB_COUNT] = {u"  个人类  ", u"  社团类  ", u"  对弈类  ",
                                                      u"  竞猜类  ", u"  礼物类  ", u"  元宝充值  "};

// Copies the record out instead of casting the pointer, because packet data need not be aligned
// for T: the goods list, for one, has its records start one byte in. The caller must have checked
// that sizeof(T) bytes are there.
template <class T>
T ReadStoreRecord(const BYTE* data) {
  T record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

// Lays the slots out four to a row, 160 pixels apart across and 200 down. Slot 5 is column 1, row
// 1, so its corner is at x = 200, y = 290. OnInitDialog places the buttons with it and
// OnDrawClientArea hangs the name and price below the same rectangle, so both stay aligned.
CRect ItemButtonRect(int slot) {
  const int column = slot % 4;
  const int row = slot / 4;
  const int x = 40 + 160 * column;
  const int y = 90 + 200 * row;
  return CRect(x, y, x + PROPERTY_BUTTON_SIZE, y + PROPERTY_BUTTON_SIZE);
}

void DrawPanel(CDC* dc, int left, int top, int right, int bottom) {
  CBrush brush(PANEL_COLOR);
  CPen pen(PS_SOLID, 1, PANEL_EDGE);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->RoundRect(left, top, right, bottom, 12, 12);
  // The old objects go back before brush and pen leave scope: a GDI object must not be deleted
  // while it is still selected into a device context.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

}  // namespace

// The images loaded here and the mission registration do not need a window. The window itself is
// created by the first ShowStore, so replies and RefreshPage have to cope with m_hWnd being null.
CDlgStore::CDlgStore() : CSkinDialog(IDD_DLG_STORE) {
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageHoverFrame.LoadImageW(module, u"HOVER_FRAME");
  m_ImagePackage.LoadImageW(module, u"PROPERTY_PACKAGE");
  m_ImagePriceKind.LoadImageW(module, u"PROPERTY_PRICE");
  m_MissionManager.InsertMissionItem(this);
  ResetStore();
}

// Destroying the window in the destructor body means the child controls and images are still alive
// while it goes, since members are destroyed only afterwards.
CDlgStore::~CDlgStore() {
  if (m_hWnd != nullptr)
    DestroyWindow();
}

// Puts the dialog back to its state before any reply. The item pointers are dropped, not deleted:
// they come from CItemvaultManager. Clearing m_bListLoaded makes the next ShowStore ask for the
// goods list again and not just the package.
void CDlgStore::ResetStore() {
  for (auto& tab : m_pTabItems)
    std::fill(std::begin(tab), std::end(tab), nullptr);
  std::fill(std::begin(m_cbTabItemCount), std::end(m_cbTabItemCount), BYTE(0));
  m_cbCurrentTab = 0;
  m_cbCurrentPage = 0;
  m_Package.RemoveAll();
  TakeBalances();
  m_wHoverCell = NO_PACKAGE_CELL;
  m_bListLoaded = false;
}

// Copies the balances that the page draws. OnTimer compares these copies with the live record to
// notice a change, so painting must use them and not the record. Without a user both become 0.
void CDlgStore::TakeBalances() {
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  m_dwShownIngot = user != nullptr ? user->dwIngot : 0;
  m_lShownSilver = user != nullptr ? user->lSilver : 0;
}

DWORD CDlgStore::GetOwnUserID() const {
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  return user != nullptr ? user->dwUserID : 0;
}

// Requests.

void CDlgStore::ShowStore(bool show) {
  if (m_hWnd == nullptr && !Create(IDD_DLG_STORE, nullptr))
    return;
  // The first request fetches the goods, and OnPropertyList then asks for the package by itself.
  // Once the list is loaded, only the package is fetched anew.
  ActivateRequest(m_bListLoaded ? SUB_GP_PROPERTY_PACKAGE : SUB_GP_PROPERTY_LIST);
  ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The code is stored before activation because OnMissionConnected chooses the packet by it. There
// is one code and no queue, so a later call replaces the earlier request.
void CDlgStore::ActivateRequest(WORD requestCode) {
  m_wRequestCode = requestCode;
  ServiceMission::Activate(m_MissionManager, this);
}

void CDlgStore::ConcludeMission() { m_MissionManager.ConcludeMissionItem(this, false); }

// Sends the packet for the stored request code. The buy and use packets take the property and
// count from the members at this moment, not from when the user confirmed.
bool CDlgStore::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // On a failed connection another attempt is requested first; the user sees the timeout message
    // only when that call returns false.
    if (!m_MissionManager.AvtiveMissionItem(this, true))
      ShowStoreMessage(u"连接服务器超时，请稍后再次重试！", MB_ICONERROR, FAILURE_SECONDS);
    return true;
  }
  const DWORD userID = GetOwnUserID();
  switch (m_wRequestCode) {
    case SUB_GP_PROPERTY_LIST:
      m_MissionManager.SendData(MDM_GP_PROPERTY, SUB_GP_PROPERTY_LIST);
      break;
    case SUB_GP_PROPERTY_PACKAGE:
      m_MissionManager.SendData(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, &userID, sizeof userID);
      break;
    case SUB_GP_PROPERTY_BUY: {
      const tagPropertyBuyRequest request{m_wSelectedPropertyID, m_wSelectedCount, userID, 0, 0};
      m_MissionManager.SendData(MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, &request, sizeof request);
      break;
    }
    case SUB_GP_PROPERTY_USE: {
      const tagPropertyUseRequest request{m_wSelectedPropertyID, m_wSelectedCount, userID, 0};
      m_MissionManager.SendData(MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, &request, sizeof request);
      break;
    }
    default:
      break;
  }
  return true;
}

bool CDlgStore::OnMissionClosed(BYTE cbShutReason) {
  // A close that follows our own ConcludeMission is the normal end of an exchange and is ignored.
  // Any other close leads to a new attempt, and the broken link is reported only if that call
  // returns false.
  if (cbShutReason != MISSION_CLOSED_CONCLUDE && !m_MissionManager.AvtiveMissionItem(this, true))
    ServiceMission::ShowLinkBroken(*this, &CDlgStore::ShowStoreMessage);
  return true;
}

// The low word of dwCommand is the main command and the high word the sub command. Commands of
// other groups and unknown sub commands return true without effect; false is kept for a null
// pointer with a nonzero size and for replies whose size does not fit.
bool CDlgStore::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_PROPERTY)
    return true;
  const BYTE* data = static_cast<const BYTE*>(pData);
  if (wDataSize > 0 && data == nullptr)
    return false;
  switch (HIWORD(dwCommand)) {
    case SUB_GP_PROPERTY_LIST:
      return OnPropertyList(data, wDataSize);
    case SUB_GP_PROPERTY_PACKAGE:
      return OnPropertyPackage(data, wDataSize);
    case SUB_GP_PROPERTY_BOUGHT:
      return OnPropertyBought(data, wDataSize);
    case SUB_GP_PROPERTY_USED:
      return OnPropertyUsed(data, wDataSize);
    case SUB_GP_PROPERTY_FAILURE:
      ConcludeMission();
      ShowStoreMessage(u"操作失败!", MB_ICONINFORMATION, NOTICE_SECONDS);
      return true;
    default:
      return true;
  }
}

// Replies.

bool CDlgStore::OnPropertyList(const BYTE* data, WORD size) {
  // The first byte holds the number of records, and the size must match it exactly: a count of 2
  // needs 1 + 2 * sizeof(tagPropertyInfo) bytes. An empty list is the single byte 0.
  if (size < 1 || size != 1 + sizeof(tagPropertyInfo) * data[0])
    return false;
  for (auto& tab : m_pTabItems)
    std::fill(std::begin(tab), std::end(tab), nullptr);
  std::fill(std::begin(m_cbTabItemCount), std::end(m_cbTabItemCount), BYTE(0));
  CItemvaultManager& catalogue = CItemvaultManager::GetInstance();
  const int count = std::min<int>(data[0], TAB_ITEM_COUNT);
  for (int index = 0; index < count; ++index) {
    const tagPropertyInfo info = ReadStoreRecord<tagPropertyInfo>(data + 1 + index * sizeof(tagPropertyInfo));
    // Goods without the offered flag are skipped before an item is created for them, so this list
    // does not add them to the catalogue.
    if ((info.cbPropertyFlags & PROPERTY_FLAG_OFFERED) == 0)
      continue;
    CItemvaultItem* item = catalogue.CreatePropertyItem(info.wPropertyID, info.cbPriceKind, info.dwPropertyPrice);
    if (item == nullptr)
      continue;
    const BYTE tab = item->GetPropertyKind();
    // The kind reported by the item is used as an array index, so an unknown kind or a full tab
    // has to be rejected before the write below.
    if (tab >= TAB_COUNT || m_cbTabItemCount[tab] >= TAB_ITEM_COUNT)
      continue;
    m_pTabItems[tab][m_cbTabItemCount[tab]++] = item;
  }
  // The new list can be shorter than the old one. If the user was on page 1 and the tab now holds
  // exactly one page of goods, 1 * PAGE_ITEM_COUNT is no longer below the count, and the view
  // returns to page 0.
  if (m_cbCurrentPage * PAGE_ITEM_COUNT >= m_cbTabItemCount[m_cbCurrentTab])
    m_cbCurrentPage = 0;
  RefreshPage();
  m_bListLoaded = true;
  // The exchange is not concluded here but carried on with the package request; OnPropertyPackage
  // concludes it.
  ActivateRequest(SUB_GP_PROPERTY_PACKAGE);
  return true;
}

// Replaces the whole package with the records of the reply. A size of 0 is valid and means an
// empty package; a size that is not a whole number of records is refused before anything is
// changed.
bool CDlgStore::OnPropertyPackage(const BYTE* data, WORD size) {
  if (size % sizeof(tagPropertyUserDataItem) != 0)
    return false;
  m_Package.RemoveAll();
  for (WORD offset = 0; offset < size; offset += sizeof(tagPropertyUserDataItem))
    m_Package.Add(ReadStoreRecord<tagPropertyUserDataItem>(data + offset));
  // The hover cell is an index into the package, and after the replacement it could point at
  // another property or past the end.
  m_wHoverCell = NO_PACKAGE_CELL;
  RefreshPage();
  ConcludeMission();
  return true;
}

// Applies a confirmed purchase locally: charges the user's record, then adds the goods to the
// package without fetching it again.
bool CDlgStore::OnPropertyBought(const BYTE* data, WORD size) {
  if (size != sizeof(tagPurchaseResult))
    return false;
  const tagPurchaseResult result = ReadStoreRecord<tagPurchaseResult>(data);
  ConcludeMission();
  // Widened to 64 bits before multiplying, since a 32-bit price times a 16-bit count can exceed 32
  // bits.
  const ULONGLONG cost = ULONGLONG(result.dwPropertyPrice) * result.wPropertyCount;
  if (tagGlobalUserData* user = ServiceMission::OwnUser()) {
    if (result.cbPriceKind == PROPERTY_PRICE_INGOT)
      user->dwIngot = cost >= user->dwIngot ? 0 : DWORD(user->dwIngot - cost);
    else if (result.cbPriceKind == PROPERTY_PRICE_SILVER)
      user->lSilver -= LONGLONG(cost);
  }
  TakeBalances();
  // Properties the catalogue does not know are not added, as there would be no name or picture to
  // show for them.
  if (CItemvaultManager::GetInstance().SearchPropertyItem(result.wPropertyID) != nullptr) {
    AddPackage(result.wPropertyID, result.wPropertyCount);
    RefreshPage();
  }
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
  ShowStoreMessage(u"购买成功!", MB_ICONINFORMATION, NOTICE_SECONDS);
  return true;
}

// Takes the used goods out of the package, then copies their effect into the user's record by
// property ID. IDs without a branch, such as 30, change only the package. Silver added here
// reaches the page through OnTimer, which notices the difference.
bool CDlgStore::OnPropertyUsed(const BYTE* data, WORD size) {
  if (size != sizeof(tagUseResult))
    return false;
  const tagUseResult result = ReadStoreRecord<tagUseResult>(data);
  ConcludeMission();
  DecreaseProperty(result.wPropertyID, result.wPropertyCount);
  ShowStoreMessage(u"使用成功!", MB_ICONINFORMATION, NOTICE_SECONDS);
  // The record is looked up after the message box has returned, so no pointer to it is held while
  // the box is open.
  tagGlobalUserData* user = ServiceMission::OwnUser();
  if (user == nullptr)
    return true;
  const WORD id = result.wPropertyID;
  if (id >= 1 && id <= 5) {
    user->cbMemberOrder = result.cbMemberOrder;
    user->wMemberDays = result.wMemberDays;
  } else if (id >= 11 && id <= 14) {
    // Each ID from 11 to 14 has its own bit: 11 sets 0x20000, 12 sets 0x40000, 13 sets 0x80000 and
    // 14 sets 0x100000. Bits set earlier stay.
    user->dwUserFlags |= DWORD(0x20000) << (id - 11);
    user->lSilver += result.lSilverAdded;
  } else if (id == 17) {
    user->dwCharm += result.dwValue;
  } else if (id == 40) {
    user->dwWinCount = 0;
    user->dwLostCount = 0;
    user->dwDrawCount = 0;
  } else if (id == 60) {
    user->dwUnknownCounterB = 0;
    user->dwUnknownCounterC = 0;
    user->lUnknownCounterD = 0;
    user->dwUnknownCounterA = 0;
  }
  return true;
}

// The package.

int CDlgStore::SearchPackage(WORD propertyID) const {
  for (int index = 0; index < m_Package.m_nElementCount; ++index)
    if (m_Package.GetAt(index).wPropertyID == propertyID)
      return index;
  return -1;
}

// Raises the count of a property already held, or appends a new entry, which takes the next cell
// and leaves the others in place.
void CDlgStore::AddPackage(WORD propertyID, WORD count) {
  const int index = SearchPackage(propertyID);
  if (index < 0) {
    m_Package.Add(tagPropertyUserDataItem{propertyID, count});
    return;
  }
  tagPropertyUserDataItem& entry = m_Package.ElementAt(index);
  // The sum is formed as int and capped at the largest WORD, so it cannot wrap: 65530 + 10 gives
  // 65535, not 4.
  entry.wPropertyCount = WORD(std::min<int>(0xFFFF, entry.wPropertyCount + count));
}

WORD CDlgStore::GetPropertyCount(WORD propertyID) const {
  const int index = SearchPackage(propertyID);
  return index < 0 ? WORD(0) : m_Package.GetAt(index).wPropertyCount;
}

// Using 1 of 3 leaves 2; using 3 of 3 removes the entry, so the package holds no entry with a
// count of 0 from here. A property that is not held changes nothing but still refreshes the page.
void CDlgStore::DecreaseProperty(WORD propertyID, WORD count) {
  const int index = SearchPackage(propertyID);
  if (index >= 0) {
    tagPropertyUserDataItem& entry = m_Package.ElementAt(index);
    if (entry.wPropertyCount <= count) {
      m_Package.RemoveAt(index);
      // Removing an entry moves all later ones up by a cell, so the old hover index would name the
      // wrong property. The next OnSetCursor finds it again.
      m_wHoverCell = NO_PACKAGE_CELL;
    } else {
      entry.wPropertyCount = WORD(entry.wPropertyCount - count);
    }
  }
  RefreshPage();
}

// Turns a client point into a cell number, row * PACKAGE_COLUMNS + column, the reverse of the
// placement in DrawPackage. It knows nothing of the contents, so callers must still compare the
// result with the element count.
WORD CDlgStore::HitTestPackage(CPoint point) {
  if (point.x < PACKAGE_LEFT || point.x > PACKAGE_RIGHT || point.y < PACKAGE_TOP || point.y > PACKAGE_BOTTOM)
    return NO_PACKAGE_CELL;
  return WORD((point.y - PACKAGE_TOP) / PACKAGE_CELL * PACKAGE_COLUMNS + (point.x - PACKAGE_LEFT) / PACKAGE_CELL);
}

// The page.

void CDlgStore::RefreshPage() {
  const bool windowMade = m_hWnd != nullptr;
  const int first = m_cbCurrentPage * PAGE_ITEM_COUNT;
  for (int slot = 0; slot < PAGE_ITEM_COUNT; ++slot) {
    const int place = first + slot;
    CItemvaultItem* item = place < m_cbTabItemCount[m_cbCurrentTab] ? m_pTabItems[m_cbCurrentTab][place] : nullptr;
    tagSlotText& text = m_SlotText[slot];
    if (item == nullptr) {
      // An empty slot loses its text as well as its button, or the painting would still show the
      // name and price of the previous page.
      text = tagSlotText{};
      if (windowMade) {
        m_btItem[slot].ShowWindow(SW_HIDE);
        m_btItem[slot].EnableWindow(FALSE);
      }
      continue;
    }
    text.strName = item->GetPropertyName().Left(NAME_LENGTH);
    text.strPrice.Format(u"%u", item->GetPropertyPrice());
    text.cbPriceKind = item->GetPriceKind();
    if (windowMade) {
      tagPropertyImage image{};
      item->GetImageInfo(image);
      m_btItem[slot].SetButtonImage(0, image.pszButtonImage, image.hResInstance, false);
      m_btItem[slot].ShowWindow(SW_SHOW);
      m_btItem[slot].EnableWindow(TRUE);
      m_ToolTip.UpdateTipText(item->GetPropertyDescribe(), &m_btItem[slot]);
    }
  }
  if (!windowMade)
    return;
  m_btPrevPage.EnableWindow(m_cbCurrentPage != 0);
  // More goods than the pages up to this one can hold are needed: a tab with exactly one full page
  // leaves the button disabled. OnNextPage tests the same limit.
  m_btNextPage.EnableWindow(m_cbTabItemCount[m_cbCurrentTab] > (m_cbCurrentPage + 1) * PAGE_ITEM_COUNT);
  Invalidate(FALSE);
}

void CDlgStore::OnTabChange() {
  const int selected = m_TabCtrl.GetCurSel();
  if (selected < 0 || selected >= TAB_COUNT)
    return;
  m_cbCurrentTab = BYTE(selected);
  // The tabs differ in length, so the page number of the old tab may not exist in the new one.
  m_cbCurrentPage = 0;
  RefreshPage();
}

void CDlgStore::OnPrevPage() {
  if (m_cbCurrentPage == 0)
    return;
  --m_cbCurrentPage;
  RefreshPage();
}

void CDlgStore::OnNextPage() {
  if (m_cbTabItemCount[m_cbCurrentTab] <= (m_cbCurrentPage + 1) * PAGE_ITEM_COUNT)
    return;
  ++m_cbCurrentPage;
  RefreshPage();
}

// Buying and using.

void CDlgStore::OnBuyItem(int slot) {
  const int place = m_cbCurrentPage * PAGE_ITEM_COUNT + slot;
  if (place >= m_cbTabItemCount[m_cbCurrentTab])
    return;
  const CItemvaultItem* item = m_pTabItems[m_cbCurrentTab][place];
  m_wSelectedPropertyID = item->GetPropertyID();
  // Reads the balances afresh, as the shown ones can be up to one timer tick old.
  TakeBalances();
  const DWORD price = item->GetPropertyPrice();
  // Goods priced in neither ingot nor silver keep this value, so just one can be bought at a time.
  ULONGLONG affordable = 1;
  if (item->GetPriceKind() == PROPERTY_PRICE_INGOT) {
    if (m_dwShownIngot < price) {
      ShowStoreMessage(u"对不起，您的元宝余额不足，不能购买！", MB_ICONERROR, FAILURE_SECONDS);
      return;
    }
    // The quotient limits the input. With 350 held and a price of 100 the user can enter up to 3;
    // with 5000 it would be 50, which MOST_BOUGHT cuts to 10. The test for a zero price avoids a
    // division by zero.
    affordable = price != 0 ? m_dwShownIngot / price : MOST_BOUGHT;
  } else if (item->GetPriceKind() == PROPERTY_PRICE_SILVER) {
    // Silver is signed, and a negative balance must be turned away before the cast to ULONGLONG
    // below, which would make it a huge amount.
    if (m_lShownSilver < 0 || m_lShownSilver < LONGLONG(price)) {
      ShowStoreMessage(u"对不起，您的银两余额不足，不能购买！", MB_ICONERROR, FAILURE_SECONDS);
      return;
    }
    affordable = price != 0 ? ULONGLONG(m_lShownSilver) / price : MOST_BOUGHT;
  }
  CString prompt;
  prompt.Format(u"请输入购买【%s】的数量", item->GetPropertyName().GetString());
  const INT_PTR count = AskNumber(prompt, 1, UINT(std::min<ULONGLONG>(affordable, MOST_BOUGHT)), 1);
  if (count < 1)
    return;
  m_wSelectedCount = WORD(count);
  ActivateRequest(SUB_GP_PROPERTY_BUY);
}

// Starts the use of the property under the point. Some IDs ask for a count up to the number held,
// others ask only for a yes and use one, and the rest cannot be used from here. The package is
// left alone until OnPropertyUsed arrives.
void CDlgStore::OnUsePackageItem(CPoint point) {
  const WORD cell = HitTestPackage(point);
  if (cell == NO_PACKAGE_CELL || cell >= m_Package.m_nElementCount)
    return;
  // A copy, not a reference, because the dialogs below are modal and a reply handled while they
  // are open can rebuild m_Package.
  const tagPropertyUserDataItem entry = m_Package.GetAt(cell);
  const CItemvaultItem* item = CItemvaultManager::GetInstance().SearchPropertyItem(entry.wPropertyID);
  if (item == nullptr)
    return;
  const WORD id = entry.wPropertyID;
  CString prompt;
  if ((id >= 1 && id <= 5) || (id >= 11 && id <= 14) || id == 30) {
    prompt.Format(u"请输入使用【%s】的数量", item->GetPropertyName().GetString());
    const INT_PTR count = AskNumber(prompt, 1, entry.wPropertyCount, 1);
    if (count < 1)
      return;
    m_wSelectedCount = WORD(count);
  } else if (id == 17 || id == 40 || id == 60) {
    prompt.Format(u"您确认要使用【%s】吗？", item->GetPropertyName().GetString());
    if (ShowStoreMessage(prompt, MB_ICONQUESTION | MB_YESNO, 0) != IDYES)
      return;
    m_wSelectedCount = 1;
  } else {
    return;
  }
  m_wSelectedPropertyID = id;
  ActivateRequest(SUB_GP_PROPERTY_USE);
}

int CDlgStore::ShowStoreMessage(LPCTSTR text, UINT type, UINT seconds) {
  return ServiceMission::ShowBox(this, text, type, seconds);
}

// Returns the result of the modal dialog, which the callers take as the number entered; they give
// up on anything below 1.
INT_PTR CDlgStore::AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT initial) {
  CDlgNumberEdit edit;
  edit.InitInfo(prompt, minimum, maximum, initial, false);
  return edit.DoModal();
}

// The window.

BOOL CDlgStore::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ShowCloseButton(false);
  SetWindowPos(nullptr, 0, 0, STORE_WIDTH, STORE_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"道具商店");

  // The tab control starts with an empty rectangle, and the buttons with only their sizes;
  // RectifyControl gives them their places.
  const CRect none(0, 0, 0, 0);
  m_TabCtrl.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, IDC_STORE_TAB);
  for (int tab = 0; tab < TAB_COUNT; ++tab)
    m_TabCtrl.InsertItem(tab, kTabNames[tab]);
  m_TabCtrl.SetItemSize(CSize(150, 25));

  m_ToolTip.Create(this);
  m_ToolTip.SetMaxTipWidth(200);

  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  m_btPrevPage.Create(u"上一页", style, CRect(0, 0, 70, 24), this, IDC_STORE_PREV_PAGE);
  m_btNextPage.Create(u"下一页", style, CRect(0, 0, 70, 24), this, IDC_STORE_NEXT_PAGE);
  m_btRefresh.Create(u"刷新", style, CRect(0, 0, 60, 24), this, IDC_STORE_REFRESH);
  m_btClose.Create(u"×", style, CRect(0, 0, 20, 20), this, IDC_STORE_CLOSE);
  m_ToolTip.AddTool(&m_btRefresh, u"刷新");
  const HINSTANCE catalogue = ItemvaultResource::Module();
  for (int slot = 0; slot < PAGE_ITEM_COUNT; ++slot) {
    m_btItem[slot].Create(u"", WS_CHILD | WS_VISIBLE | WS_DISABLED, ItemButtonRect(slot), this,
                          IDC_STORE_ITEM_FIRST + slot);
    m_btItem[slot].SetButtonImage(0, PROPERTY_DEFAULT_IMAGE, catalogue, false);
    // Registers each button with an empty text so that UpdateTipText in RefreshPage has a tool to
    // update.
    m_ToolTip.AddTool(&m_btItem[slot], u"");
  }

  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageStorePrice.LoadImageW(module, u"PNG_STORE_PRICE");
  m_ImageTreasure.LoadImageW(module, u"PNG_STORE_TREASURE");

  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
  TakeBalances();
  RefreshPage();
  SetTimer(IDI_STORE_BALANCE, 1000, nullptr);
  return TRUE;
}

// Places the controls relative to the client size. The page buttons lie symmetrically about x =
// 340, at 200 and 410 with a width of 70; with a client height of 575 their top is 490.
void CDlgStore::RectifyControl(int cx, int cy) {
  const int buttonWidth = 70;
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER;
  m_btPrevPage.SetWindowPos(nullptr, 340 - 2 * buttonWidth, cy - 85, 0, 0, flags);
  m_btNextPage.SetWindowPos(nullptr, 340 + buttonWidth, cy - 85, 0, 0, flags);
  m_btRefresh.SetWindowPos(nullptr, cx - 84, cy - 122, 0, 0, flags);
  m_btClose.SetWindowPos(nullptr, cx - 32, 8, 0, 0, flags);
  // Unlike the buttons, the tab control also takes its size here, so SWP_NOSIZE is left out.
  m_TabCtrl.SetWindowPos(nullptr, 5, 45, cx - 5, 27, SWP_NOZORDER);
}

BOOL CDlgStore::PreTranslateMessage(MSG* msg) {
  // The tooltip sees the mouse messages only if they are relayed, and this comes first so that a
  // swallowed message reaches it too. The handle is tested because messages can arrive before
  // OnInitDialog has created it.
  if (m_ToolTip.m_hWnd != nullptr)
    m_ToolTip.RelayEvent(msg);
  if (SwallowDialogKeys(msg))
    return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

BOOL CDlgStore::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The item buttons have consecutive IDs, so the offset from the first one is the slot:
  // IDC_STORE_ITEM_FIRST + 3 buys from slot 3.
  if (id >= IDC_STORE_ITEM_FIRST && id < IDC_STORE_ITEM_FIRST + PAGE_ITEM_COUNT) {
    OnBuyItem(int(id - IDC_STORE_ITEM_FIRST));
    return TRUE;
  }
  switch (id) {
    case IDC_STORE_PREV_PAGE:
      OnPrevPage();
      return TRUE;
    case IDC_STORE_NEXT_PAGE:
      OnNextPage();
      return TRUE;
    case IDC_STORE_REFRESH:
      return TRUE;
    case IDC_STORE_CLOSE:
      // The window is only hidden, so the loaded goods, tab and page are still there at the next
      // ShowStore.
      ShowWindow(SW_HIDE);
      return TRUE;
    default:
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDlgStore::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == IDC_STORE_TAB && header->code == UINT(TCN_SELCHANGE)) {
    OnTabChange();
    *result = 0;
    return TRUE;
  }
  return CSkinDialog::OnNotify(wParam, lParam, result);
}

void CDlgStore::OnTimer(UINT_PTR id) {
  if (id != IDI_STORE_BALANCE) {
    CSkinDialog::OnTimer(id);
    return;
  }
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  // Repaints only if a balance differs from the shown one, which spares a full redraw each second.
  // Without a user the last values stay on the page.
  if (user == nullptr || (user->dwIngot == m_dwShownIngot && user->lSilver == m_lShownSilver))
    return;
  TakeBalances();
  Invalidate(FALSE);
}

// Follows the mouse over the package and keeps m_wHoverCell, from which DrawPackage draws the
// frame and label. Cells beyond the last entry count as no cell, and a repaint is asked for only
// when the cell changes.
BOOL CDlgStore::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  WORD cell = HitTestPackage(point);
  if (cell != NO_PACKAGE_CELL && cell >= m_Package.m_nElementCount)
    cell = NO_PACKAGE_CELL;
  if (cell != m_wHoverCell) {
    m_wHoverCell = cell;
    Invalidate(FALSE);
  }
  if (cell != NO_PACKAGE_CELL) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // Returning here keeps the default handling from replacing the hand with the normal cursor.
    return TRUE;
  }
  return CSkinDialog::OnSetCursor(wnd, hitTest, message);
}

void CDlgStore::OnLButtonUp(UINT flags, CPoint point) {
  CSkinDialog::OnLButtonUp(flags, point);
  OnUsePackageItem(point);
}

// Drawing.

CPngImage* CDlgStore::GetSmallImage(const CItemvaultItem* item) {
  std::unique_ptr<CPngImage>& image = m_SmallImages[item->GetPropertyID()];
  if (image == nullptr) {
    image = std::make_unique<CPngImage>();
    tagPropertyImage info{};
    item->GetImageInfo(info);
    image->LoadImageW(info.hResInstance, info.pszSmallImage);
  }
  return image.get();
}

// Paints from the slot texts and shown balances alone, not from the item pointers. The base class
// draws first, so that its background lies beneath the panels.
void CDlgStore::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  DrawPanel(pDC, 20, 78, 670, nHeight - 50);
  DrawPanel(pDC, 680, 78, nWidth - 10, nHeight - 50);
  pDC->SetBkMode(TRANSPARENT);

  for (int slot = 0; slot < PAGE_ITEM_COUNT; ++slot) {
    const tagSlotText& text = m_SlotText[slot];
    // This price kind marks a slot with nothing to draw.
    if (text.cbPriceKind == 0xFF)
      continue;
    const CRect button = ItemButtonRect(slot);
    CRect name(button.left, button.bottom + 4, button.right, button.bottom + 22);
    pDC->SetTextColor(RGB(60, 40, 20));
    pDC->DrawText(text.strName, &name, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    const int priceTop = button.bottom + 26;
    if (!m_ImageStorePrice.IsNull())
      m_ImageStorePrice.DrawImage(pDC, button.left + 10, priceTop - 1);
    // The strip is cut by price kind: kind 1 starts at source x = 16. A kind above
    // PROPERTY_PRICE_SILVER gets no icon, but its price is still written.
    if (!m_ImagePriceKind.IsNull() && text.cbPriceKind <= PROPERTY_PRICE_SILVER)
      m_ImagePriceKind.DrawImage(pDC, button.left + 14, priceTop, PRICE_ICON_SIZE, PRICE_ICON_SIZE,
                                 text.cbPriceKind * PRICE_ICON_SIZE, 0);
    CRect price(button.left + 34, priceTop, button.right, priceTop + PRICE_ICON_SIZE);
    pDC->SetTextColor(RGB(200, 40, 20));
    pDC->DrawText(text.strPrice, &price, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }

  const int balanceTop = PACKAGE_BOTTOM + 12;
  if (!m_ImageTreasure.IsNull())
    m_ImageTreasure.DrawImage(pDC, PACKAGE_LEFT, balanceTop);
  CString balance;
  pDC->SetTextColor(RGB(60, 40, 20));
  balance.Format(u"%u", m_dwShownIngot);
  CRect ingot(PACKAGE_LEFT + 30, balanceTop + 4, PACKAGE_RIGHT, balanceTop + 20);
  pDC->DrawText(balance, &ingot, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  balance.Format(u"%I64d", m_lShownSilver);
  CRect silver(PACKAGE_LEFT + 30, balanceTop + 28, PACKAGE_RIGHT, balanceTop + 44);
  pDC->DrawText(balance, &silver, DT_LEFT | DT_SINGLELINE | DT_VCENTER);

  DrawPackage(pDC);

  CRect hint(25, nHeight - 40, nWidth - 20, nHeight - 20);
  pDC->SetTextColor(RGB(90, 70, 40));
  pDC->DrawText(CString(u"提示： 鼠标悬停在道具上可以查看道具说明"), &hint, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

void CDlgStore::DrawPackage(CDC* dc) {
  if (!m_ImagePackage.IsNull())
    m_ImagePackage.DrawImage(dc, PACKAGE_LEFT, PACKAGE_TOP);
  CItemvaultManager& catalogue = CItemvaultManager::GetInstance();
  // At most eight rows are drawn; entries beyond them stay in the package without being shown.
  const int cells = std::min(m_Package.m_nElementCount, int(PACKAGE_COLUMNS * 8));
  for (int index = 0; index < cells; ++index) {
    const tagPropertyUserDataItem entry = m_Package.GetAt(index);
    const CItemvaultItem* item = catalogue.SearchPropertyItem(entry.wPropertyID);
    // An unknown property leaves its cell blank. Later entries do not move up, so cell numbers
    // still agree with HitTestPackage.
    if (item == nullptr)
      continue;
    const int x = PACKAGE_LEFT + index % PACKAGE_COLUMNS * PACKAGE_CELL;
    const int y = PACKAGE_TOP + index / PACKAGE_COLUMNS * PACKAGE_CELL;
    if (CPngImage* image = GetSmallImage(item); !image->IsNull())
      image->DrawImage(dc, x + 2, y + 2);
    CString count;
    count.Format(u"x%d", entry.wPropertyCount);
    CRect place(x, y + 28, x + PACKAGE_CELL - 3, y + PACKAGE_CELL - 2);
    dc->SetTextColor(RGB(255, 0, 0));
    dc->DrawText(count, &place, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM);
  }
  // The frame and label are drawn after all cells so that they lie on top of neighbouring
  // pictures. The test against cells also keeps the GetAt below within the package.
  if (m_wHoverCell == NO_PACKAGE_CELL || m_wHoverCell >= cells)
    return;
  const tagPropertyUserDataItem entry = m_Package.GetAt(m_wHoverCell);
  const CItemvaultItem* item = catalogue.SearchPropertyItem(entry.wPropertyID);
  const int x = PACKAGE_LEFT + m_wHoverCell % PACKAGE_COLUMNS * PACKAGE_CELL;
  const int y = PACKAGE_TOP + m_wHoverCell / PACKAGE_COLUMNS * PACKAGE_CELL;
  if (!m_ImageHoverFrame.IsNull())
    m_ImageHoverFrame.DrawImage(dc, x, y);
  if (item == nullptr)
    return;
  CRect label(x, y - 22, x + 100, y - 2);
  // Above the top row the tab strip would cover it: it goes below the cell.
  CRect tabs;
  // The tab control reports screen coordinates, which must become client ones before they can be
  // compared with the label.
  m_TabCtrl.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  if (label.top < tabs.bottom)
    label.OffsetRect(0, PACKAGE_CELL + 24);
  // In the right-hand columns the 100-pixel label would stick out, so it is shifted left until its
  // right edge is 10 pixels past the package.
  if (label.right > PACKAGE_RIGHT + 10)
    label.OffsetRect(PACKAGE_RIGHT + 10 - label.right, 0);
  dc->FillSolidRect(&label, LABEL_BACK);
  dc->Draw3dRect(&label, LABEL_EDGE, LABEL_EDGE);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->DrawText(item->GetPropertyName(), &label, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
