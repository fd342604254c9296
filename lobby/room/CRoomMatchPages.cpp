/*
 * Serves the match and lecture pages: their buttons ask for the lists, double clicks open the
 * match panel or the lecture form, and a form's result becomes a request to the server. The
 * requests built here go through SendSocketData to the room and carry the ID from
 * GetOwnServiceUserID. The match panel is given this object as its room before each use through
 * Panel.
 */
#include "lobby/room/CRoomMatchPages.h"

#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/services/CDlgLectureManager.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/CDlgMatchManager.h"
#include "lobby/services/CLectureListCtrl.h"
#include "lobby/services/CMatchListCtrl.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "protocol/GameServerRecords.h"
#include "protocol/LectureRecords.h"
#include "protocol/MatchRecords.h"

namespace {

constexpr WORD LECTURE_LIST_COUNT = 10;

}  // namespace

IClientUserItem* CRoomMatchPages::GetMeUserItem() const { return m_Room.GetMeUserItem(); }

bool CRoomMatchPages::SendSocketData(WORD main, WORD sub, const void* data, WORD size) {
  return m_Room.SendSocketData(main, sub, data, size);
}

DWORD CRoomMatchPages::GetOwnServiceUserID() const {
  if (IClientUserItem* me = m_Room.GetMeUserItem())
    return me->GetUserID();
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  // With neither an own user nor global user data the ID is 0.
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}

CDlgMatch& CRoomMatchPages::Panel() {
  // Set ahead of Create, so the panel already knows its room while its window is being made. The
  // window is created only while the handle is null and is reused afterwards.
  m_Panel.SetServerViewItem(this);
  if (m_Panel.m_hWnd == nullptr)
    m_Panel.Create(IDD_DLG_MATCH, nullptr);
  return m_Panel;
}

bool CRoomMatchPages::OnPageCommand(UINT id) {
  switch (id) {
    // The chat area shows the list first (CServerViewItemCommand.cpp).
    case IDC_MATCH_PAGE:
      Panel().ShowWindow(SW_HIDE);
      // The panel can be used directly here, because the Panel call above has made sure of its
      // window and room.
      m_Panel.QueryMatchList();
      return true;
    case IDC_LECTURE_PAGE: {
      const tagLectureListRequest request{GetOwnServiceUserID(), LECTURE_LIST_COUNT};
      SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, &request, sizeof request);
      return true;
    }
    case IDM_CREATE_MATCH:
      OnCreateMatch();
      return true;
    case IDM_CREATE_LECTURE:
      OnCreateLecture();
      return true;
    default:
      return false;
  }
}

void CRoomMatchPages::OnMatchListDblClick(int row) {
  const tagMatchListItem* item = m_Matches.GetRowRecord(row);
  // A double click that hits no record, such as one on an empty part of the list, does nothing.
  if (item == nullptr)
    return;
  Panel().ShowWindow(SW_SHOW);
  m_Panel.QueryMatchInfo(item->dwMatchID);
}

void CRoomMatchPages::OnCreateMatch() {
  CDlgMatchManager form(&m_Window);
  form.SetMatchInfo(CDlgMatchManager::NewMatchInfo(), CDlgMatchManager::MODE_CREATE);
  // Any other way of leaving the form sends nothing.
  if (form.DoModal() != MATCH_FORM_CREATE)
    return;
  const tagMatchManageRequest request{GetOwnServiceUserID(), form.GetMatchInfo()};
  SendSocketData(MDM_GR_MATCH, SUB_GR_MATCH_CREATE, &request, sizeof request);
}

void CRoomMatchPages::OnCreateLecture() {
  CDlgLectureManager form(&m_Window);
  form.SetLectureInfo(tagLectureInfo{}, CDlgLectureManager::MODE_CREATE);
  if (form.DoModal() != LECTURE_FORM_CREATE)
    return;
  const tagLectureRequest request{GetOwnServiceUserID(), form.GetLectureInfo()};
  SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_CREATE, &request, sizeof request);
}

void CRoomMatchPages::OnLectureListDblClick(int row) {
  const tagLectureInfo* info = m_Lectures.GetRowRecord(row);
  IClientUserItem* me = m_Room.GetMeUserItem();
  // The form opens for a master order of 4 or more; with 3 the double click is ignored.
  if (info == nullptr || me == nullptr || me->GetMasterOrder() < 4)
    return;
  // Copied before the dialog runs: a new lecture list can arrive during its message loop and
  // delete the rows, after which info must not be used.
  const DWORD lectureID = info->dwLectureID;
  CDlgLectureManager form(&m_Window);
  form.SetLectureInfo(*info, CDlgLectureManager::MODE_MODIFY);
  const INT_PTR result = form.DoModal();
  if (result == LECTURE_FORM_MODIFY) {
    const tagLectureRequest request{GetOwnServiceUserID(), form.GetLectureInfo()};
    SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_MODIFY, &request, sizeof request);
  } else if (result == LECTURE_FORM_CANCEL) {
    // A cancellation needs only the two IDs, with the lecture first, whereas the other lecture
    // requests begin with the user.
    const tagLectureCancel request{lectureID, GetOwnServiceUserID()};
    SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL, &request, sizeof request);
  }
}
