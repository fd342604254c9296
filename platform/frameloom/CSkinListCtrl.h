#pragma once
// The skinned report list. A row is bound to a record of the derived list:
// InsertDataItem adds one row with the record pointer as its item data and
// its cell texts from ConstructString; the derived list owns the records.
// Rows are drawn by DrawItem with colours from GetItemColor and cells from
// DrawCustomItem. A header click sorts by that column through SortFunction,
// ascending on the first click and reversing on each further click.

#include "platform/frameloom/CSkinHeaderCtrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CListCtrl.h"

class CSkinListCtrl;

// The parameter block of SortFunction.
struct tagSortParameter {
  BYTE bAscendSort;
  WORD wColumnIndex;
  CSkinListCtrl* pSkinListCtrl;
};

class CSkinListCtrl : public CListCtrl {
public:
  // Row colours the drawing starts from, before GetItemColor.
  static constexpr COLORREF kDefaultTextColor = RGB(0, 0, 0);
  static constexpr COLORREF kDefaultBackColor = RGB(223, 222, 203);

  CSkinListCtrl();
  ~CSkinListCtrl() override;

  // Creation and subclassing (SubclassWindow, DDX_Control) both end in
  // PreSubclassWindow.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  CSkinHeaderCtrl* GetHeaderCtrl() { return &m_SkinHeaderCtrl; }
  // 0 left, 1 centred, 2 right, for the column's cell text.
  void SetTextAlignment(int column, BYTE alignment);
  BYTE GetTextAlignment(int column) const;
  // Sorts all rows by a column; remembered for the header's arrow.
  void SortListItems(WORD column, bool ascending);

  static int SortFunction(LPARAM lParam1, LPARAM lParam2, LPARAM lParamList);

  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // Rows are the skin's height unless SetRowHeight chose another.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  virtual void InsertDataItem(void* pItemData);
  virtual void UpdateDataItem(void* pItemData);
  virtual void DeleteDataItem(void* pItemData);
  virtual int GetInsertIndex(void* pItemData);
  // Base comparison: the two records' cell texts of the column.
  virtual int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort);
  // Base text: empty.
  virtual void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount);
  // Base colours: a selected row in the skin's selection colour.
  virtual void GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack);
  // Base cell: the column's item text, aligned, on one line with an ellipsis.
  virtual void DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex);

  // The sort of the last header click or SortListItems.
  bool m_bAscendSort = true;
  WORD m_wSortColumn = 0;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;

  int m_nHoverItem = -1;

private:
  int FindDataItem(void* pItemData) const;
  void FillItemTexts(int row, void* pItemData);

  CSkinHeaderCtrl m_SkinHeaderCtrl;
  BYTE m_cbTextAlignment[32] = {};
  bool m_bTrackingMouse = false;
};
