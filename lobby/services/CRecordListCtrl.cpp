/*
 * Keeps a list control's rows backed by heap copies of records, with the row's item data pointing
 * at the copy. Insert, update and delete change the record array and the rows together, so the
 * pointer returned on insertion stays the record's handle until it is deleted. Text and sorting
 * look up the column's kind and ask a virtual hook first, then the base list. A row must be gone
 * before its record is freed.
 */
#include "lobby/services/CRecordListCtrl.h"

#include <algorithm>
#include <cstring>

// The column table is only viewed, not copied, so it must outlive the list. Cutting it to
// MAX_COLUMN_COUNT keeps the writes to m_cbColumnKind in bounds.
CRecordListCtrl::CRecordListCtrl(UINT lockCount, std::span<const tagRecordColumn> columns, std::size_t recordSize)
    : m_Columns(columns.first(std::min<std::size_t>(columns.size(), MAX_COLUMN_COUNT))), m_RecordSize(recordSize) {
  GetHeaderCtrl()->SetLockCount(lockCount);
  GetHeaderCtrl()->SetItemHeight(HEADER_ITEM_HEIGHT);
}

CRecordListCtrl::~CRecordListCtrl() { FreeAllRecords(); }

// A non-zero column count means the columns exist already, so a second call adds none.
void CRecordListCtrl::PreSubclassWindow() {
  CSkinListCtrl::PreSubclassWindow();
  if (m_wColumnCount != 0) return;
  for (const tagRecordColumn& column : m_Columns) {
    InsertColumn(m_wColumnCount, column.pszTitle, LVCFMT_CENTER, column.nWidth);
    m_cbColumnKind[m_wColumnCount] = column.cbKind;
    SetTextAlignment(m_wColumnCount, 1);
    ++m_wColumnCount;
  }
}

BYTE CRecordListCtrl::GetColumnKind(WORD column) const {
  return column < m_wColumnCount ? m_cbColumnKind[column] : BYTE(0xFF);
}

// The bytes are copied raw, so a record must be plain data without owning members.
void* CRecordListCtrl::InsertRecordCopy(const void* pRecord) {
  if (!pRecord || !m_hWnd) return nullptr;
  BYTE* copy = new BYTE[m_RecordSize];
  std::memcpy(copy, pRecord, m_RecordSize);
  // Until Add succeeds nothing else owns the copy, so a throw must free it here.
  try {
    m_RecordArray.Add(copy);
  } catch (...) {
    delete[] copy;
    throw;
  }
  InsertDataItem(copy);
  return copy;
}

// Matches by address, not by content; two equal records stay distinct.
int CRecordListCtrl::FindRecord(const void* pKept) const {
  for (int i = 0; i < m_RecordArray.m_nElementCount; ++i) {
    if (m_RecordArray.m_pData[i] == pKept) return i;
  }
  return -1;
}

bool CRecordListCtrl::UpdateRecordCopy(const void* pKept, const void* pRecord) {
  const int index = pRecord ? FindRecord(pKept) : -1;
  if (index < 0) return false;
  BYTE* kept = m_RecordArray.GetAt(index);
  // Passing the kept record itself is allowed: the copy is skipped and the row still updated.
  if (kept != pRecord) std::memmove(kept, pRecord, m_RecordSize);
  UpdateDataItem(kept);
  return true;
}

bool CRecordListCtrl::DeleteRecordCopy(const void* pKept) {
  const int index = FindRecord(pKept);
  if (index < 0) return false;
  BYTE* kept = m_RecordArray.GetAt(index);
  // The row goes first, while the record it points at is still alive.
  DeleteDataItem(kept);
  m_RecordArray.RemoveAt(index);
  delete[] kept;
  return true;
}

void CRecordListCtrl::FreeAllRecords() {
  for (int i = 0; i < m_RecordArray.m_nElementCount; ++i) {
    delete[] m_RecordArray.m_pData[i];
    m_RecordArray.m_pData[i] = nullptr;
  }
  m_RecordArray.RemoveAll();
}

void CRecordListCtrl::DeleteAllDataItems() {
  // Rows go first: a row must never point at a freed record.
  if (m_hWnd) DeleteAllItems();
  FreeAllRecords();
}

void CRecordListCtrl::WriteCellText(LPWSTR pszString, WORD wMaxCount, const CString& text) {
  if (!pszString || wMaxCount == 0) return;
  // One place is held back for the NUL: with wMaxCount 16, a text of 20 characters is cut to 15.
  const int length = std::min(text.GetLength(), int(wMaxCount) - 1);
  std::memcpy(pszString, text.GetString(), std::size_t(length) * sizeof(WCHAR));
  pszString[length] = 0;
}

void CRecordListCtrl::ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) {
  if (!pItemData || wColumnIndex >= m_wColumnCount) return;
  CString text;
  if (ConstructKindString(pItemData, m_cbColumnKind[wColumnIndex], text)) {
    WriteCellText(pszString, wMaxCount, text);
  } else {
    CSkinListCtrl::ConstructString(pItemData, wColumnIndex, pszString, wMaxCount);
  }
}

bool CRecordListCtrl::CompareKind(const void*, const void*, BYTE, bool, int&) { return false; }

int CRecordListCtrl::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  int result = 0;
  // Rows without a record, and kinds the hook declines, go to the base comparison.
  if (lParam1 && lParam2 && wColumnIndex < m_wColumnCount &&
      CompareKind(reinterpret_cast<const void*>(lParam1), reinterpret_cast<const void*>(lParam2),
                  m_cbColumnKind[wColumnIndex], bAscendSort, result)) {
    return result;
  }
  return CSkinListCtrl::SortItemData(lParam1, lParam2, wColumnIndex, bAscendSort);
}

void CRecordListCtrl::DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) {
  if (nColumnIndex >= 0 && nColumnIndex < m_wColumnCount) {
    CSkinListCtrl::DrawCustomItem(pDC, lpDrawItemStruct, rcSubItem, nColumnIndex);
  }
}
