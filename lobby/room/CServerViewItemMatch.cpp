// The room's matches and lectures: the two lists of its chat area, the match
// panel and the match and lecture forms.

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/services/CDlgLectureManager.h"
#include "lobby/services/CDlgMatchManager.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/CommCtrl.h"

namespace {

// Turns clicks in the chat area's match and lecture lists, and the create commands, into requests
// to the game server. Each form runs modally and its result code decides what is sent; closing it
// in another way sends nothing. Requests are plain structures sent by their size, and carry the id
// from GetOwnServiceUserID. OnServiceCommand does the second half of a page click, after
// OnRoomCommand has shown the page and returned false.
constexpr WORD LECTURE_LIST_COUNT = 10;


}  // namespace

// The room's own user item comes first; before it is set the id is taken from the global logon
// data, and it is 0 if that is missing too.
DWORD CServerViewItem::GetOwnServiceUserID() const {
  if (m_pIMySelfUserItem != nullptr)
    return m_pIMySelfUserItem->GetUserID();
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}

bool CServerViewItem::OnServiceCommand(UINT id) {
  switch (id) {
    // The chat area shows the list first (CServerViewItemCommand.cpp).
    case IDC_MATCH_PAGE:
      m_DlgMatch.SetServerViewItem(this);
      // The panel is created at first use and kept. It must exist before the query, though it
      // stays hidden until a match is double-clicked.
      if (m_DlgMatch.m_hWnd == nullptr)
        m_DlgMatch.Create(IDD_DLG_MATCH, nullptr);
      m_DlgMatch.ShowWindow(SW_HIDE);
      m_DlgMatch.QueryMatchList();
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

// The game list is asked first and may consume the message. The item index is -1 for a click that
// hits no row, so the row handlers must accept that.
BOOL CServerViewItem::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (OnGameListNotify(header))
    return TRUE;
  if (header != nullptr && header->code == NM_DBLCLK) {
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
    if (header->idFrom == IDC_MATCH_LIST) {
      OnNMDblclkMatchList(row);
      return TRUE;
    }
    if (header->idFrom == IDC_LECTURE_LIST) {
      OnNMDblclkLectureList(row);
      return TRUE;
    }
    if (header->idFrom == IDC_USER_LIST) {
      m_Users.OnUserListDblClick(row);
      return TRUE;
    }
  }
  if (header != nullptr && header->code == NM_RCLICK && header->idFrom == IDC_USER_LIST) {
    m_Users.OnUserListRClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

// Matches.

void CServerViewItem::OnNMDblclkMatchList(int row) {
  const tagMatchListItem* item = m_MatchListCtrl.GetRowRecord(row);
  if (item == nullptr)
    return;
  m_DlgMatch.SetServerViewItem(this);
  if (m_DlgMatch.m_hWnd == nullptr)
    m_DlgMatch.Create(IDD_DLG_MATCH, nullptr);
  m_DlgMatch.ShowWindow(SW_SHOW);
  m_DlgMatch.QueryMatchInfo(item->dwMatchID);
}

void CServerViewItem::OnCreateMatch() {
  CDlgMatchManager form(this);
  form.SetMatchInfo(CDlgMatchManager::NewMatchInfo(), CDlgMatchManager::MODE_CREATE);
  if (form.DoModal() != MATCH_FORM_CREATE)
    return;
  // The form object outlives its window, so its data can still be read after DoModal.
  const tagMatchManageRequest request{GetOwnServiceUserID(), form.GetMatchInfo()};
  SendSocketData(MDM_GR_MATCH, SUB_GR_MATCH_CREATE, &request, sizeof request);
}

// Lectures.

void CServerViewItem::OnCreateLecture() {
  CDlgLectureManager form(this);
  form.SetLectureInfo(tagLectureInfo{}, CDlgLectureManager::MODE_CREATE);
  if (form.DoModal() != LECTURE_FORM_CREATE)
    return;
  const tagLectureRequest request{GetOwnServiceUserID(), form.GetLectureInfo()};
  SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_CREATE, &request, sizeof request);
}

void CServerViewItem::OnNMDblclkLectureList(int row) {
  const tagLectureInfo* info = m_LectureListCtrl.GetRowRecord(row);
  // Below master order 4 the double click does nothing: 3 is ignored, 4 opens the form.
  if (info == nullptr || m_pIMySelfUserItem == nullptr || m_pIMySelfUserItem->GetMasterOrder() < 4)
    return;
  // Copied before the form opens, because DoModal runs a message loop in which the list may change
  // under the info pointer.
  const DWORD lectureID = info->dwLectureID;
  CDlgLectureManager form(this);
  form.SetLectureInfo(*info, CDlgLectureManager::MODE_MODIFY);
  const INT_PTR result = form.DoModal();
  if (result == LECTURE_FORM_MODIFY) {
    const tagLectureRequest request{GetOwnServiceUserID(), form.GetLectureInfo()};
    SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_MODIFY, &request, sizeof request);
  } else if (result == LECTURE_FORM_CANCEL) {
    // Here the lecture id comes first and the user id second, the reverse of the other requests,
    // which begin with the user.
    const tagLectureCancel request{lectureID, GetOwnServiceUserID()};
    SendSocketData(MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL, &request, sizeof request);
  }
}
