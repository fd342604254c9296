#pragma once
// The main window's room tabs; the rooms reach them through IRoomHost.

class CServerViewItem;

class IRoomTabs {
public:
  // Makes the room current; a room not yet listed joins the list with a tab.
  virtual bool ActiveServerViewItem(CServerViewItem* room) = 0;

protected:
  ~IRoomTabs() = default;
};
