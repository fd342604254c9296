/*
 * Declares a list control that owns its bet items and formats, sorts and colours their rows
 * through overrides of the skin list's callbacks.
 */
#pragma once
// The bets of one side of one stage: bettor and amount; the amounts read
// "***" while hidden.

#include "containers/CDArray.h"
#include "platform/frameloom/CSkinListCtrl.h"

// One heap item for each bet; the name holds ten characters and a NUL.
struct tagUserBetsItem {
  WCHAR szName[11];
  INT64 lAmount;
};

class CUserBetsListCtrl : public CSkinListCtrl {
public:
  CUserBetsListCtrl() = default;
  ~CUserBetsListCtrl() override;

  void SetTextColor(COLORREF color) { m_crText = color; }
  void AddBet(LPCTSTR name, INT64 amount);
  void RemoveAllBets();
  void SetAmountsHidden(bool hidden);
  bool AreAmountsHidden() const { return m_bAmountsHidden; }
  int GetBetCount() const { return m_Items.m_nElementCount; }
  // The index must be below GetBetCount(); the reference ends with RemoveAllBets or the list.
  const tagUserBetsItem& GetBet(int index) const { return *m_Items.GetAt(index); }

  void PreSubclassWindow() override;
  int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) override;
  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override;
  void GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  // Starts at 1 so that a zeroed entry means a column without a kind.
  enum ColumnKind : BYTE { kName = 1, kAmount = 2 };

  COLORREF m_crText = RGB(0x50, 0x3C, 0x27);
  BYTE m_cbColumnKind[32] = {};
  WORD m_wColumnCount = 0;
  // Owns the items; the rows only point to them.
  CDArray<tagUserBetsItem*> m_Items;
  bool m_bAmountsHidden = true;
};
