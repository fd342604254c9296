/*
 * Opens the popup menus and remembers whom they are for. Clicks in the chat views find a user by
 * nickname and lead to ShowUserMenu; an answered record request leads back there through
 * OnUserRecordRefreshed. The list of menu users is filled before a menu opens and kept after it
 * closes, because the chosen command reads it then. It holds pointers it does not own, so
 * RemoveMenuUser has to run while a departing user's item still exists.
 */
#include "lobby/room/CRoomUserMenus.h"

#include "lobby/room/CRoomUserMenu.h"
#include "lobby/room/CRoomUsers.h"
#include "lobby/room/CWndChatControl.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/ITableView.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "protocol/GameServerRecords.h"

namespace {

// Null when there is no roster or nobody has that name; the callers treat both alike.
IClientUserItem* UserByNickName(IRoomContext& room, LPCTSTR nickName) {
  IPlazaRosterly* rosterly = room.GetPlazaRosterly();
  return rosterly != nullptr ? rosterly->SearchUserByNickName(nickName) : nullptr;
}

}  // namespace

// A refused call returns before the list is cleared and leaves the earlier menu users in place.
void CRoomUserMenus::ShowGroupMenu(IClientUserItem** users, WORD count) {
  if (users == nullptr || count == 0 || m_Room.GetServiceStatus() != ServiceStatus_ServiceIng ||
      (m_Room.GetServerRule() & SERVER_RULE_ANONYMOUS) != 0)
    return;
  m_MenuUserItems.RemoveAll();
  // The limit counts places in the array and not stored users: one null among the first 16 leaves
  // 15, and the 17th is not taken instead.
  for (WORD i = 0; i < count && i < MAX_GROUP_MENU_USERS; ++i)
    if (users[i] != nullptr)
      m_MenuUserItems.Add(users[i]);
  CSkinMenu menu;
  if (!menu.CreatePopupMenu())
    return;
  CRoomUserMenu::BuildGroupMenu(menu, m_ChatTarget.GetChatTargetUserItem());
  menu.TrackPopupMenu(&m_Window);
}

void CRoomUserMenus::ShowUserMenu(IClientUserItem* user) {
  if (user == nullptr || m_Room.GetServiceStatus() != ServiceStatus_ServiceIng ||
      (m_Room.GetServerRule() & SERVER_RULE_ANONYMOUS) != 0)
    return;
  // The passed item only gives the id; the menu is built for the roster's item, and not at all if
  // the user is no longer there.
  IClientUserItem* item = m_Room.SearchRosterUser(user->GetUserID());
  if (item == nullptr)
    return;
  SetMenuUser(item);
  tagUserMenuRoom room;
  room.pMySelfUser = m_Room.GetMySelfRosterItem();
  room.pChatTarget = m_ChatTarget.GetChatTargetUserItem();
  room.bAutoPairRoom = IsAutoPairServer(m_Room.GetServerType());
  room.dwMasterRight = m_Room.GetMasterRight();
  // The same test as in BuildUserMenu, which has no use for a card when the rating is zero.
  if (item->GetRatingScore() != 0)
    room.hNameCard = CRoomUserMenu::CreateNameCard(*item, m_Room.GetGameLevelParser());
  CSkinMenu menu;
  if (menu.CreatePopupMenu()) {
    CRoomUserMenu::BuildUserMenu(menu, *item, room);
    menu.TrackPopupMenu(&m_Window);
    menu.DestroyMenu();
  }
  // Follows DestroyMenu, since the menu shows the picture while it is open, and also runs when no
  // popup could be created.
  if (room.hNameCard != nullptr)
    ::DeleteObject(room.hNameCard);
}

void CRoomUserMenus::SetMenuUser(IClientUserItem* user) {
  m_MenuUserItems.RemoveAll();
  m_MenuUserItems.Add(user);
}

// Runs from the end, so that a removal only moves entries already checked; from the front, the
// entry moving into the gap would be skipped.
void CRoomUserMenus::RemoveMenuUser(const IClientUserItem* user) {
  for (int i = m_MenuUserItems.m_nElementCount - 1; i >= 0; --i)
    if (m_MenuUserItems.m_pData[i] != nullptr && m_MenuUserItems.m_pData[i]->GetUserID() == user->GetUserID())
      m_MenuUserItems.RemoveAt(i);
}

// Only one id is remembered: a second request replaces the first, whose answer then opens nothing.
void CRoomUserMenus::RequestUserRecord(DWORD userID) {
  m_dwUserInfoAskedID = userID;
  m_Room.SendSocketData(MDM_GR_USER, SUB_GR_USER_INFO_REQ, &userID, sizeof userID);
}

void CRoomUserMenus::OnUserRecordRefreshed(IClientUserItem* user) {
  // The answer to the menu's "查看玩家信息": the menu opens again with the
  // record. A record sent unasked (after a society change) opens nothing.
  const DWORD userID = user->GetUserID();
  // If another user's menu was opened meanwhile, the first menu user no longer matches and the
  // answer opens nothing.
  if (m_dwUserInfoAskedID != 0 && m_dwUserInfoAskedID == userID && m_MenuUserItems.m_nElementCount > 0 &&
      m_MenuUserItems.m_pData[0] != nullptr && m_MenuUserItems.m_pData[0]->GetUserID() == userID) {
    // Cleared before the menu opens, so that a further record of this user does not open it again.
    m_dwUserInfoAskedID = 0;
    ShowUserMenu(user);
  }
}

bool CRoomUserMenus::OnChatLink(const NMHDR* header, LRESULT* result) {
  if (header == nullptr || header->code != EN_LINK ||
      (header->idFrom != IDC_HALL_MESSAGE && header->idFrom != IDC_SOCIETY_MESSAGE))
    return false;
  *result = 0;
  const ENLINK* link = reinterpret_cast<const ENLINK*>(header);
  if (link->msg == WM_LBUTTONUP) {
    *result = 1;
    return true;
  }
  if (link->msg != WM_LBUTTONDOWN && link->msg != WM_LBUTTONDBLCLK)
    return false;
  CRichEditMessage& view = header->idFrom == IDC_SOCIETY_MESSAGE ? m_Views.society : m_Views.hall;
  CHARRANGE saved{};
  // The notification gives the link only as a character range, so its text is read by selecting
  // it; the reader's own selection is put back at once.
  view.GetSel(saved);
  CHARRANGE range = link->chrg;
  view.SetSel(range);
  const CString text = view.GetSelText();
  view.SetSel(saved);
  if (text.IsEmpty())
    return true;
  *result = 1;
  if (text.Find(u"http:") >= 0) {
    CSkinHyperLink::OpenHyperLink(text);
    return true;
  }
  IClientUserItem* user = UserByNickName(m_Room, text);
  if (user == nullptr)
    return true;
  if (link->msg == WM_LBUTTONDOWN) {
    ShowUserMenu(user);
    return true;
  }
  // The name's double click acts as the user list's, without its menu.
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  // Without the parameter object the action runs, as for any setting other than 2.
  if (parameter == nullptr || parameter->m_cbUserListDoubleClick != 2)
    m_Users.RunDoubleClickAction(user);
  return true;
}

// Also true when nobody has that name any more; only a null name counts as not handled.
bool CRoomUserMenus::OnUserNameClicked(LPCTSTR nickName, LPARAM) {
  if (nickName == nullptr)
    return false;
  if (IClientUserItem* user = UserByNickName(m_Room, nickName))
    ShowUserMenu(user);
  return true;
}
