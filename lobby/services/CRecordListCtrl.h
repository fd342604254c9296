#pragma once
// A report list whose rows are owned copies of fixed-size records. A derived
// list gives a column table (title, width, kind) and a record size; the kind
// of a column says which field of the record it shows. Cell texts, sorting
// and colours go by kind through the hooks below; a kind a list does not
// handle falls back to the skinned list's own text and comparison.
//
// CRecordListOf<T> is the typed layer most lists derive from.

#include <cstddef>
#include <span>

#include "containers/CDArray.h"
#include "platform/frameloom/CSkinListCtrl.h"

struct tagRecordColumn {
  const WCHAR* pszTitle;
  int nWidth;
  BYTE cbKind;
};

class CRecordListCtrl : public CSkinListCtrl {
public:
  static constexpr WORD MAX_COLUMN_COUNT = 32;
  static constexpr UINT HEADER_ITEM_HEIGHT = 130;

  ~CRecordListCtrl() override;

  // Inserts the columns of the table (once), every one centred.
  void PreSubclassWindow() override;

  // Copies the record, keeps the copy and shows it as a new row; returns the
  // copy (null when the list has no window: nothing is kept then).
  void* InsertRecordCopy(const void* pRecord);
  // Copies the record over a kept one and redraws its row.
  bool UpdateRecordCopy(const void* pKept, const void* pRecord);
  // Drops a kept record and its row.
  bool DeleteRecordCopy(const void* pKept);
  // Every record freed, every row deleted.
  virtual void DeleteAllDataItems();

  // Sorts the rows by a column, as a header click would.
  void SortByColumn(WORD column, bool ascending) { SortListItems(column, ascending); }

  WORD GetColumnCount() const { return m_wColumnCount; }
  // The kind of a column; 0xFF at or beyond the column count.
  BYTE GetColumnKind(WORD column) const;
  int GetRecordCount() const { return m_RecordArray.m_nElementCount; }
  // Kept records in the order of insertion; a bad index throws.
  const void* GetRecordAt(int index) const { return m_RecordArray.GetAt(index); }

  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override;
  int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) override;
  // Only the columns of the table are drawn.
  void DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) override;

  // Writes a text cut to the given size (with its NUL).
  static void WriteCellText(LPWSTR pszString, WORD wMaxCount, const CString& text);
  // 1 when the first record goes above, else -1; negated for a descending sort.
  static int SortOrder(bool bFirstAbove, bool bAscendSort) {
    const int result = bFirstAbove ? 1 : -1;
    return bAscendSort ? result : -result;
  }

protected:
  CRecordListCtrl(UINT lockCount, std::span<const tagRecordColumn> columns, std::size_t recordSize);

  // The text of a kind; false: the kind has none of its own.
  virtual bool ConstructKindString(const void* pRecord, BYTE cbKind, CString& text) = 0;
  // The order of two records for a kind; false: leave it to the base.
  virtual bool CompareKind(const void* pRecord1, const void* pRecord2, BYTE cbKind, bool bAscendSort,
                           int& result);

private:
  int FindRecord(const void* pKept) const;
  void FreeAllRecords();

  const std::span<const tagRecordColumn> m_Columns;
  const std::size_t m_RecordSize;
  WORD m_wColumnCount = 0;
  BYTE m_cbColumnKind[MAX_COLUMN_COUNT] = {};
  CDArray<BYTE*> m_RecordArray;
};

// The typed layer: records of one packed type.
template <class TRecord>
class CRecordListOf : public CRecordListCtrl {
public:
  const TRecord* InsertRecord(const TRecord& record) { return static_cast<const TRecord*>(InsertRecordCopy(&record)); }
  bool UpdateRecord(const TRecord* pKept, const TRecord& record) { return UpdateRecordCopy(pKept, &record); }
  bool DeleteRecord(const TRecord* pKept) { return DeleteRecordCopy(pKept); }
  const TRecord* GetRecord(int index) const { return static_cast<const TRecord*>(GetRecordAt(index)); }
  // The record of a row of the control, null for a bad row.
  const TRecord* GetRowRecord(int row) const {
    return row >= 0 && row < GetItemCount() ? reinterpret_cast<const TRecord*>(GetItemData(row)) : nullptr;
  }

protected:
  CRecordListOf(UINT lockCount, std::span<const tagRecordColumn> columns)
      : CRecordListCtrl(lockCount, columns, sizeof(TRecord)) {}

  virtual bool ConstructRecordString(const TRecord& record, BYTE cbKind, CString& text) = 0;
  virtual bool CompareRecords(const TRecord&, const TRecord&, BYTE, bool, int&) { return false; }
  // The colours of a row's record, after the base's.
  virtual void GetRecordColor(const TRecord&, bool, COLORREF&, COLORREF&) {}

  static const TRecord& RecordOf(const void* pRecord) { return *static_cast<const TRecord*>(pRecord); }

  bool ConstructKindString(const void* pRecord, BYTE cbKind, CString& text) final {
    return ConstructRecordString(RecordOf(pRecord), cbKind, text);
  }
  bool CompareKind(const void* pRecord1, const void* pRecord2, BYTE cbKind, bool bAscendSort, int& result) final {
    return CompareRecords(RecordOf(pRecord1), RecordOf(pRecord2), cbKind, bAscendSort, result);
  }

public:
  void GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) override {
    CSkinListCtrl::GetItemColor(lpDrawItemStruct, crColorText, crColorBack);
    const auto* record = reinterpret_cast<const TRecord*>(lpDrawItemStruct->itemData);
    if (record) GetRecordColor(*record, (lpDrawItemStruct->itemState & ODS_SELECTED) != 0, crColorText, crColorBack);
  }
};
