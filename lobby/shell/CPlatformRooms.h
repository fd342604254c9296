#pragma once
// The main window's rooms: the open rooms with their tabs, the current room,
// entering a game server's room (one at a time), and the two values of the
// last game-list reply that each room entered is given. Also the current
// room's messages: WM_USE_PROPERTY and WM_EDIT_TABLE_PASSWORD.

#include "containers/CDArray.h"
#include "lobby/room/IRoomTabs.h"
#include "platform/win32/WinTypes.h"

class CGameServerItem;
class IPlatformFrameContext;
class CServerViewItem;
class IServerViewItem;

class CPlatformRooms : public IRoomTabs {
public:
  explicit CPlatformRooms(IPlatformFrameContext& frame) : m_Frame(frame) {}

  // IRoomTabs: makes the room current; a room not yet listed joins the list
  // with a tab (a room being entered, once its logon is through).
  bool ActiveServerViewItem(CServerViewItem* room) override;
  // False for a room neither listed nor being entered; else its tab (if
  // any) and window go.
  bool Delete(CServerViewItem* room);
  // The room being entered, the current room, then the others; true.
  bool DeleteAll();
  CServerViewItem* Search(WORD serverId) const;
  // Opens the server's room, or activates it when it is open already.
  CServerViewItem* Enter(CGameServerItem* item);

  CServerViewItem* Current() const { return m_pCurrent; }
  void SetCurrent(CServerViewItem* room) { m_pCurrent = room; }
  int Count() const { return m_Rooms.m_nElementCount; }
  CServerViewItem* At(int index) const { return m_Rooms.GetAt(index); }
  // The listed room behind a game frame's room interface, or null.
  CServerViewItem* RoomOf(const IServerViewItem* room) const;
  void SetEntryValues(WORD value, DWORD data) {
    m_wEntryValue = value;
    m_dwEntryData = data;
  }

  // New settings: every room in service sends its user rule again.
  void SendUserRuleInService();
  // The current room's store uses up a prop.
  LRESULT OnUseProperty(const WORD* propertyID, const WORD* count);
  LRESULT OnEditTablePassword(const WORD* table);

private:
  IPlatformFrameContext& m_Frame;
  CServerViewItem* m_pCurrent = nullptr;
  // Made and connecting, not yet listed.
  CServerViewItem* m_pEntering = nullptr;
  CDArray<CServerViewItem*> m_Rooms;
  WORD m_wEntryValue = 0;
  DWORD m_dwEntryData = 0;
};
