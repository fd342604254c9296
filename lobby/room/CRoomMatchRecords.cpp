/*
 * Handles the server's answers about matches and lectures, reporting them in the room window and
 * updating the match panel or the lecture list. After a finished change, ReportDone posts the
 * page's command, the same id on which CRoomMatchPages asks for the list again, so the change
 * shows up there.
 */
#include "lobby/room/CRoomMatchRecords.h"

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/CLectureListCtrl.h"
#include "lobby/services/IMatchPanelRoom.h"
#include "protocol/LectureRecords.h"
#include "protocol/MatchRecords.h"

bool CRoomMatchRecords::ReportDone(LPCTSTR text, UINT page) {
  m_Context.Window().ShowRoomMessage(text, MB_ICONINFORMATION, 0);
  m_Context.Window().PostRoomCommand(page);
  return true;
}

bool CRoomMatchRecords::OnSubMatchDone(WORD sub) {
  // A sub code other than create or modify is reported as a cancellation.
  return ReportDone(sub == SUB_GR_MATCH_CREATE   ? u"创建比赛成功"
                    : sub == SUB_GR_MATCH_MODIFY ? u"修改比赛成功"
                                                 : u"取消比赛成功",
                    IDC_MATCH_PAGE);
}

bool CRoomMatchRecords::OnMatchFlowerNotice(const BYTE* data, WORD size) {
  if (size != sizeof(tagMatchFlower))
    return false;
  const tagMatchFlower flower = ReadMatchRecord<tagMatchFlower>(data);
  m_Context.Window().ShowRoomMessage(u"送花成功!", MB_ICONINFORMATION, 10);
  const int place = m_Panel.SearchBracketPlace(flower.dwReceiverID);
  // The thanks are shown in any case; a receiver without a place in the bracket only leaves the
  // panel unchanged.
  if (place < 0)
    return true;
  m_Panel.AddPlaceFlowers(place, flower.cbCount);
  m_Panel.UpdateMatchPanel();
  return true;
}

bool CRoomMatchRecords::OnSubMatchFailure(const BYTE* data, WORD size) {
  // The size is in bytes and the text in two-byte characters, so 10 bytes give at most 5.
  const CString text = FixedText(reinterpret_cast<const WCHAR*>(data), size / int(sizeof(WCHAR)));
  if (text.IsEmpty())
    return true;
  m_Context.Window().ShowRoomMessage(text, MB_ICONERROR, 20);
  // The panel needs its room before it can send a request, and it may not have been opened from
  // the match page yet.
  m_Panel.SetServerViewItem(&m_Room);
  m_Panel.ActivateRequest(SUB_GP_MATCH_PLAYERS);
  return true;
}

bool CRoomMatchRecords::OnSubLectureDone(WORD sub) {
  return ReportDone(sub == SUB_GR_LECTURE_CREATE   ? u"创建讲座成功"
                    : sub == SUB_GR_LECTURE_MODIFY ? u"修改讲座成功"
                                                   : u"取消讲座成功",
                    IDC_LECTURE_PAGE);
}

bool CRoomMatchRecords::OnSubLectureList(const BYTE* data, WORD size) {
  if (size % sizeof(tagLectureInfo) != 0)
    return false;
  // An empty record returns before the rows are deleted, so the earlier list stays.
  if (size == 0)
    return true;
  m_Lectures.DeleteAllDataItems();
  for (WORD offset = 0; offset < size; offset += sizeof(tagLectureInfo)) {
    tagLectureInfo info;
    // Copied into a local because the received bytes need not be aligned for the record.
    std::memcpy(&info, data + offset, sizeof info);
    m_Lectures.InsertLectureInfo(info);
  }
  return true;
}
