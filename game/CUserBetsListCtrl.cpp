/*
 * Keeps the bets in m_Items and mirrors them as rows once the window exists. AddBet, RemoveAllBets
 * and SetAmountsHidden work before that too, and PreSubclassWindow catches up by inserting the
 * kept bets. The rows carry pointers to the items, which the sort and text callbacks cast back, so
 * an item has to outlive its row. The column kinds decide whether a callback handles a column
 * itself or leaves it to the base class.
 */
#include "game/CUserBetsListCtrl.h"

#include <cstdio>
#include <cstring>
#include <string>

CUserBetsListCtrl::~CUserBetsListCtrl() {
  for (int i = 0; i < m_Items.m_nElementCount; ++i) delete m_Items.GetAt(i);
}

void CUserBetsListCtrl::PreSubclassWindow() {
  CSkinListCtrl::PreSubclassWindow();
  GetHeaderCtrl()->SetLockCount(2);
  GetHeaderCtrl()->SetItemHeight(130);
  InsertColumn(0, u"玩家", LVCFMT_LEFT, 110);
  InsertColumn(1, u"金额", LVCFMT_CENTER, 77);
  SetTextAlignment(1, 1);
  // The kinds are set before the first row goes in, because ConstructString leaves a column of
  // kind 0 to the base class.
  m_cbColumnKind[0] = kName;
  m_cbColumnKind[1] = kAmount;
  m_wColumnCount = 2;
  // Bets kept before the window was made get their rows now.
  for (int i = 0; i < m_Items.m_nElementCount; ++i) InsertDataItem(m_Items.GetAt(i));
}

void CUserBetsListCtrl::AddBet(LPCTSTR name, INT64 amount) {
  auto* item = new tagUserBetsItem{};
  std::u16string_view text(name ? name : u"");
  // Ten characters at most, so the zeroed szName keeps its terminator; a null name is stored as
  // empty.
  text = text.substr(0, 10);
  std::memcpy(item->szName, text.data(), text.size() * sizeof(WCHAR));
  item->lAmount = amount;
  m_Items.Add(item);
  if (GetSafeHwnd()) InsertDataItem(item);
}

void CUserBetsListCtrl::RemoveAllBets() {
  // The rows go first, while the items they point to still exist.
  if (GetSafeHwnd()) DeleteAllItems();
  for (int i = 0; i < m_Items.m_nElementCount; ++i) delete m_Items.GetAt(i);
  m_Items.RemoveAll();
}

void CUserBetsListCtrl::SetAmountsHidden(bool hidden) {
  m_bAmountsHidden = hidden;
  // Without a window the flag alone is enough, as rows made later read it in ConstructString.
  if (!GetSafeHwnd()) return;
  for (int i = 0; i < m_Items.m_nElementCount; ++i) UpdateDataItem(m_Items.GetAt(i));
  Invalidate(FALSE);
}

int CUserBetsListCtrl::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  if (wColumnIndex >= m_wColumnCount || m_cbColumnKind[wColumnIndex] != kAmount) {
    return CSkinListCtrl::SortItemData(lParam1, lParam2, wColumnIndex, bAscendSort);
  }
  const INT64 a = reinterpret_cast<const tagUserBetsItem*>(lParam1)->lAmount;
  const INT64 b = reinterpret_cast<const tagUserBetsItem*>(lParam2)->lAmount;
  // Equal amounts compare as less: the list sorts with a tolerant routine.
  const int order = a > b ? 1 : -1;
  return bAscendSort ? order : -order;
}

void CUserBetsListCtrl::ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) {
  const auto* item = static_cast<const tagUserBetsItem*>(pItemData);
  const BYTE kind = wColumnIndex < m_wColumnCount ? m_cbColumnKind[wColumnIndex] : 0;
  if (wMaxCount == 0 || kind == 0) {
    CSkinListCtrl::ConstructString(pItemData, wColumnIndex, pszString, wMaxCount);
    return;
  }
  std::u16string text;
  if (kind == kName) {
    text.assign(item->szName, std::char_traits<char16_t>::length(item->szName));
  } else if (m_bAmountsHidden) {
    text = u"***";
  } else {
    // The longest INT64 text has 20 characters with its sign, so it fits with the NUL.
    char digits[24];
    std::snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(item->lAmount));
    for (const char* c = digits; *c; ++c) text.push_back(static_cast<char16_t>(*c));
  }
  // One place is kept for the NUL: with wMaxCount 4, 12345 becomes "123".
  text = text.substr(0, wMaxCount - 1u);
  std::memcpy(pszString, text.data(), text.size() * sizeof(WCHAR));
  pszString[text.size()] = 0;
}

void CUserBetsListCtrl::GetItemColor(LPDRAWITEMSTRUCT, COLORREF& crColorText, COLORREF&) { crColorText = m_crText; }

LRESULT CUserBetsListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The style is removed before the base class works out the client area, so no room is reserved
  // for a horizontal scroll bar.
  if (message == WM_NCCALCSIZE) ModifyStyle(WS_HSCROLL, 0);
  return CSkinListCtrl::WindowProc(message, wParam, lParam);
}
