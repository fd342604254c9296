// The room's user menu and group menu.

#include <algorithm>

#include "lobby/room/CRoomUserMenu.h"
#include "lobby/room/CServerViewItem.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/GameServerRecords.h"

// Shows nothing for an empty list, outside service or in an anonymous room. The chosen users go
// into m_MenuUserItems, whose content the next menu of either kind replaces.
void CServerViewItem::ShowGroupMenu(IClientUserItem** users, WORD count) {
  if (users == nullptr || count == 0 || m_dwServiceStatus != ServiceStatus_ServiceIng ||
      (GetServerRule() & SERVER_RULE_ANONYMOUS) != 0)
    return;
  m_MenuUserItems.RemoveAll();
  // The cap counts positions in the list, not users added, so null entries use it up too.
  for (WORD i = 0; i < count && i < MAX_GROUP_MENU_USERS; ++i)
    if (users[i] != nullptr)
      m_MenuUserItems.Add(users[i]);
  CSkinMenu menu;
  if (!menu.CreatePopupMenu())
    return;
  CRoomUserMenu::BuildGroupMenu(menu, m_ChatControl.GetChatTargetUserItem());
  menu.TrackPopupMenu(this);
}

void CServerViewItem::ShowUserMenu(IClientUserItem* user) {
  if (user == nullptr || m_dwServiceStatus != ServiceStatus_ServiceIng ||
      (GetServerRule() & SERVER_RULE_ANONYMOUS) != 0)
    return;
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  // The caller's pointer serves for its ID; the menu works on the item the roster finds for that
  // ID, and without one no menu opens.
  IClientUserItem* item = rosterly != nullptr ? rosterly->SearchUserByUserID(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return;
  m_MenuUserItems.RemoveAll();
  m_MenuUserItems.Add(item);
  tagUserMenuRoom room;
  room.pMySelfUser = GetMySelfRosterItem();
  room.pChatTarget = m_ChatControl.GetChatTargetUserItem();
  room.bAutoPairRoom = IsAutoPairServer(GetServerType());
  room.dwMasterRight = GetMasterRight();
  if (item->GetRatingScore() != 0)
    room.hNameCard = CRoomUserMenu::CreateNameCard(*item, GetGameLevelParser());
  CSkinMenu menu;
  if (menu.CreatePopupMenu()) {
    CRoomUserMenu::BuildUserMenu(menu, *item, room);
    menu.TrackPopupMenu(this);
    menu.DestroyMenu();
  }
  // The bitmap is freed after the menu that was built with it is destroyed, and also when the menu
  // could not be created.
  if (room.hNameCard != nullptr)
    ::DeleteObject(room.hNameCard);
}

void CServerViewItem::OnUserRecordRefreshed(IClientUserItem* user) {
  // The answer to the menu's "查看玩家信息": the menu opens again with the
  // record. A record sent unasked (after a society change) opens nothing.
  const DWORD userID = user->GetUserID();
  // Both the asked ID and the first menu user must match, so an answer that arrives after another
  // user's menu was opened is ignored.
  if (m_dwUserInfoAskedID != 0 && m_dwUserInfoAskedID == userID && m_MenuUserItems.m_nElementCount > 0 &&
      m_MenuUserItems.m_pData[0] != nullptr && m_MenuUserItems.m_pData[0]->GetUserID() == userID) {
    // Clearing the ID first makes one request good for one reopening.
    m_dwUserInfoAskedID = 0;
    ShowUserMenu(user);
  }
}

void CServerViewItem::RequestUserRecord(DWORD userID) {
  m_dwUserInfoAskedID = userID;
  SendSeatData(MDM_GR_USER, SUB_GR_USER_INFO_REQ, &userID, sizeof userID);
}
