/*
 * Takes rooms through three states: connecting, listed with a tab, and gone. Enter() makes a room
 * and holds it in m_pEntering; ActiveServerViewItem() moves it into the list and gives it a tab;
 * Delete() ends it from either state. m_pCurrent is set as soon as the room is made, so the
 * current room need not be listed yet.
 */
#include "lobby/shell/CPlatformRooms.h"

#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CPlazaViewItem.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CDlgSearchUser.h"
#include "lobby/shell/IPlatformFrameContext.h"
#include "platform/rosterly/IClientUserItem.h"

bool CPlatformRooms::ActiveServerViewItem(CServerViewItem* room) {
  m_pCurrent = room;
  // From here the room counts as listed, so Delete() will take the path that also removes its tab.
  if (room == m_pEntering)
    m_pEntering = nullptr;
  for (int i = 0; i < m_Rooms.m_nElementCount; ++i)
    if (m_Rooms.GetAt(i) == room) {
      m_Frame.GetViewItemCtrl().ActiveViewItem(room);
      return true;
    }
  m_Rooms.Add(room);
  m_Frame.GetViewItemCtrl().InsertViewItem(room, room->GetServerName(), VIEW_ITEM_ROOM, room);
  return true;
}

bool CPlatformRooms::Delete(CServerViewItem* room) {
  // A room still connecting has neither a list entry nor a tab, so only its window has to go.
  if (room != nullptr && room == m_pEntering) {
    m_pEntering = nullptr;
    if (m_pCurrent == room)
      m_pCurrent = m_Rooms.m_nElementCount > 0 ? m_Rooms.GetAt(0) : nullptr;
    room->DestroyWindow();
    return true;
  }
  for (int i = 0; i < m_Rooms.m_nElementCount; ++i) {
    if (m_Rooms.GetAt(i) != room)
      continue;
    // Told before the window is destroyed, while the pointer still names a live room.
    CDlgSearchUser::OnRoomUserLeft(nullptr, room);
    CWndViewItemCtrl& tabs = m_Frame.GetViewItemCtrl();
    tabs.DeleteViewItem(room);
    tabs.ActiveViewItem(&m_Frame.GetPlazaViewItem());
    // Off the list before its window is destroyed, so a search during the destruction no longer
    // finds it.
    m_Rooms.RemoveAt(i);
    room->DestroyWindow();
    m_pCurrent = m_Rooms.m_nElementCount > 0 ? m_Rooms.GetAt(0) : nullptr;
    return true;
  }
  return false;
}

bool CPlatformRooms::DeleteAll() {
  if (m_pEntering != nullptr)
    Delete(m_pEntering);
  if (m_pCurrent != nullptr)
    Delete(m_pCurrent);
  // Each pass takes out the first entry, so the list shrinks until it is empty.
  while (m_Rooms.m_nElementCount > 0)
    Delete(m_Rooms.GetAt(0));
  m_pCurrent = nullptr;
  return true;
}

CServerViewItem* CPlatformRooms::Search(WORD serverId) const {
  for (int i = 0; i < m_Rooms.m_nElementCount; ++i)
    if (m_Rooms.GetAt(i)->GetServerID() == serverId)
      return m_Rooms.GetAt(i);
  return nullptr;
}

CServerViewItem* CPlatformRooms::RoomOf(const IServerViewItem* room) const {
  if (room == nullptr)
    return nullptr;
  // Compared as interface pointers, because a base class part may lie at another address than the
  // whole object.
  for (int i = 0; i < m_Rooms.m_nElementCount; ++i)
    if (static_cast<IServerViewItem*>(m_Rooms.GetAt(i)) == room)
      return m_Rooms.GetAt(i);
  return nullptr;
}

CServerViewItem* CPlatformRooms::Enter(CGameServerItem* item) {
  if (item == nullptr || !m_Frame.IsLogonFinished())
    return nullptr;
  // Finds listed rooms only; one still connecting is handled below.
  if (CServerViewItem* open = Search(item->m_GameServer.wServerID)) {
    ActiveServerViewItem(open);
    return open;
  }
  // A room whose link is still being made is not entered again (a second
  // click while a slow machine connects), nor is another one meanwhile.
  if (m_pEntering != nullptr)
    return m_pEntering->GetServerID() == item->m_GameServer.wServerID ? m_pEntering : nullptr;
  // One room at a time.
  if (m_Rooms.m_nElementCount > 0) {
    if (m_pCurrent != nullptr) {
      IClientUserItem* me = m_pCurrent->GetMeUserItem();
      if (me != nullptr && me->GetUserStatus() == US_PLAYING) {
        m_Frame.ShowNotice(u"您正在当前大厅进行游戏，不能切换到其他大厅！", item->m_GameServer.szServerName, 32, 60);
        return nullptr;
      }
    }
    if (m_Frame.AskQuestion(u"您确定要退出当前游戏房间吗？", 68) != IDYES)
      return nullptr;
    if (m_pCurrent != nullptr) {
      // Posted, not sent: the room closes from the message loop after this call has returned. The
      // requested room is not opened by this call.
      m_pCurrent->PostMessage(WM_COMMAND, CMD_CLOSE_ROOM, reinterpret_cast<LPARAM>(m_pCurrent));
      return nullptr;
    }
  }
  auto* room = new CServerViewItem();
  m_pCurrent = room;
  try {
    if (!room->Create(IDD_SERVER_VIEW_ITEM, &m_Frame.GetFrameWindow()))
      throw u"无法创建网络连接组件，游戏房间进入失败！";
    room->EnterRoom(item, m_wEntryValue, m_dwEntryData);
    m_pEntering = room;
  } catch (const char16_t* text) {
    // A room with a window goes through DestroyWindow(), as in Delete(); only one that never got a
    // window is deleted directly.
    if (room->GetSafeHwnd())
      room->DestroyWindow();
    else
      delete room;
    m_pCurrent = nullptr;
    m_Frame.ShowNotice(text, item->m_GameServer.szServerName, MB_ICONERROR, 0);
    return nullptr;
  }
  return room;
}

void CPlatformRooms::SendUserRuleInService() {
  for (int i = 0; i < m_Rooms.m_nElementCount; ++i) {
    CServerViewItem* room = m_Rooms.GetAt(i);
    if (room->GetServiceStatus() == ServiceStatus_ServiceIng)
      room->GetParts().seating.SendUserRule();
  }
}

LRESULT CPlatformRooms::OnUseProperty(const WORD* propertyID, const WORD* count) {
  if (propertyID == nullptr || count == nullptr || m_pCurrent == nullptr)
    return 0;
  CDlgStore& store = m_pCurrent->GetViews().store;
  if (store.m_hWnd != nullptr)
    store.DecreaseProperty(*propertyID, *count);
  return 0;
}

LRESULT CPlatformRooms::OnEditTablePassword(const WORD* table) {
  if (table != nullptr && m_pCurrent != nullptr)
    m_pCurrent->GetParts().seating.EditTablePassword(*table);
  return 1;
}
