/*
 * Supplies the columns, cell text, order and row colours of the lecture list to the record-list
 * base it derives from. The constructor hands over a column table, and each column's kind picks
 * the field that ConstructRecordString turns into text. Type and state codes go through two static
 * functions, so outside callers can get the same words as the rows.
 */
#include "lobby/services/CLectureListCtrl.h"

#include "lobby/base/FixedText.h"

namespace {

enum LectureKind : BYTE { KindType = 0, KindTime = 1, KindLecturer = 2, KindState = 3, KindDescription = 4 };

constexpr tagRecordColumn kLectureColumns[] = {
    {TEXT("类型"), 80, KindType},  {TEXT("时间"), 150, KindTime},        {TEXT("讲师"), 400, KindLecturer},
    {TEXT("状态"), 100, KindState}, {TEXT("信息"), 240, KindDescription},
};

}  // namespace

CLectureListCtrl::CLectureListCtrl() : CRecordListOf(3, kLectureColumns) {}

// An unknown code gives an empty string, so the cell reads blank: 2 is a personal lecture, 3 gives
// nothing.
CString CLectureListCtrl::GetTypeText(BYTE type) {
  switch (type) {
    case 0: return TEXT("公开讲座");
    case 1: return TEXT("社团内部讲座");
    case 2: return TEXT("个人讲座");
    default: return CString();
  }
}

CString CLectureListCtrl::GetStateText(BYTE state) {
  switch (state) {
    case 0: return TEXT("筹备中");
    case 1: return TEXT("进行中");
    case 2: return TEXT("已结束");
    case 3: return TEXT("已取消");
    default: return CString();
  }
}

bool CLectureListCtrl::ConstructRecordString(const tagLectureInfo& info, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindType: text = GetTypeText(info.cbLectureType); return true;
    case KindTime: text = FixedText(info.szStartTime, 32); return true;
    case KindLecturer:
      // Name and introduction share one cell, two spaces apart. Format is variadic, so both must
      // be cast to plain string pointers.
      text.Format(TEXT("%s  %s"), static_cast<LPCTSTR>(FixedText(info.szLecturerName, 11)),
                  static_cast<LPCTSTR>(FixedText(info.szLecturerInfo, 32)));
      return true;
    case KindState: text = GetStateText(info.cbLectureState); return true;
    case KindDescription: text = FixedText(info.szDescription, 32); return true;
    default: return false;
  }
}

bool CLectureListCtrl::CompareRecords(const tagLectureInfo& info1, const tagLectureInfo& info2, BYTE, bool,
                                      int& result) {
  // Rising lecture id whatever column or direction was asked for.
  result = info1.dwLectureID < info2.dwLectureID ? -1 : 1;
  return true;
}

void CLectureListCtrl::GetRecordColor(const tagLectureInfo& info, bool selected, COLORREF& text, COLORREF& back) {
  // COLORREF keeps red in the low byte: 0x075ED5 is red 213, green 94, blue 7. An unknown state
  // leaves the caller's colour.
  switch (info.cbLectureState) {
    case 0: text = 0x075ED5; break;
    case 1: text = 0x0000D6; break;
    case 2: text = 0x000000; break;
    case 3: text = 0x666666; break;
    default: break;
  }
  if (selected)
    back = 0xB1E1F6;
}
