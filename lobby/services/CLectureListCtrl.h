/*
 * Declares a list control for lecture records that leaves storage to its base and overrides only
 * cell text, order and colour.
 */
#pragma once
// The room's list of lectures (control 1283), in rising lecture id.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/LectureRecords.h"

constexpr UINT IDC_LECTURE_LIST = 1283;

class CLectureListCtrl : public CRecordListOf<tagLectureInfo> {
public:
  CLectureListCtrl();

  void InsertLectureInfo(const tagLectureInfo& info) { InsertRecord(info); }

  // Static, so a code can be put into words without a list; unknown codes give an empty string.
  static CString GetTypeText(BYTE type);
  static CString GetStateText(BYTE state);

protected:
  bool ConstructRecordString(const tagLectureInfo& info, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagLectureInfo& info1, const tagLectureInfo& info2, BYTE cbKind, bool bAscendSort,
                      int& result) override;
  void GetRecordColor(const tagLectureInfo& info, bool selected, COLORREF& text, COLORREF& back) override;
};
