#pragma once
// The main window's game frames, one per table of a room; the rooms reach
// them through IRoomHost.

#include "platform/win32/WinTypes.h"

class CGameFrame;
class CServerViewItem;
class IServerViewItem;

class IRoomGameFrames {
public:
  // The open frame of the room and table is made current; else a new one
  // for the current room.
  virtual CGameFrame* CreateGameFrame(CServerViewItem* room, WORD table) = 0;
  // False for a frame not listed; else it goes and its room's tab is shown.
  virtual bool DeleteGameFrame(CGameFrame* frame) = 0;
  // Every frame of the room goes; the room hears of those it must leave.
  virtual bool DeleteServerGameFrames(CServerViewItem* room) = 0;
  virtual CGameFrame* SearchGameFrame(IServerViewItem* room, WORD table) = 0;
  // The frames in look-on mode.
  virtual int GetLookonFrameCount() const = 0;

protected:
  ~IRoomGameFrames() = default;
};
