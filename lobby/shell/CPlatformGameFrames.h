#pragma once
// The main window's game frames, one per table of a room, each with a tab;
// the current frame. The list is guarded by the game-frame lock. Also the
// frames' messages: WM_ACTIVE_GAME_FRAME, WM_CLOSE_GAME_FRAME and
// CMD_CLOSE_GAME_FRAME.

#include "containers/CDArray.h"
#include "lobby/room/IRoomGameFrames.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/win32/WinTypes.h"

// Posted by a game frame to the main window; wParam: the frame.
constexpr UINT WM_CLOSE_GAME_FRAME = 0x5F4;

class CGameFrame;
class CWndUserInfoCtrl;
class IPlatformFrameContext;
class CPlatformRooms;
class CServerViewItem;
class IServerViewItem;

class CPlatformGameFrames : public IRoomGameFrames {
public:
  // The own-user panel lends each frame its face control.
  CPlatformGameFrames(IPlatformFrameContext& frame, CPlatformRooms& rooms, const CWndUserInfoCtrl& userPanel)
      : m_Frame(frame), m_Rooms(rooms), m_UserPanel(userPanel) {}
  // Frames still open when the main window goes are deleted with it.
  ~CPlatformGameFrames();
  CPlatformGameFrames(const CPlatformGameFrames&) = delete;
  CPlatformGameFrames& operator=(const CPlatformGameFrames&) = delete;

  // IRoomGameFrames
  CGameFrame* CreateGameFrame(CServerViewItem* room, WORD table) override;
  bool DeleteGameFrame(CGameFrame* frame) override;
  bool DeleteServerGameFrames(CServerViewItem* room) override;
  CGameFrame* SearchGameFrame(IServerViewItem* room, WORD table) override;
  int GetLookonFrameCount() const override;
  int Count() const { return m_Frames.m_nElementCount; }
  CGameFrame* Current() const { return m_pCurrent; }
  void SetCurrent(CGameFrame* frame) { m_pCurrent = frame; }
  // Each frame's view takes the new skin colours.
  void UpdateSkin();

  // WM_ACTIVE_GAME_FRAME: the frame becomes current and its tab is shown.
  LRESULT OnActivate(CGameFrame* frame);
  // WM_CLOSE_GAME_FRAME: a room in service leaves the table; else the frame goes.
  LRESULT OnClose(CGameFrame* frame);
  // CMD_CLOSE_GAME_FRAME: asks first while the own user plays there.
  void OnCloseCommand(CGameFrame* frame);

private:
  bool IsPlayingAt(const CServerViewItem* room, WORD table) const;
  void RemoveAt(int index);

  IPlatformFrameContext& m_Frame;
  CPlatformRooms& m_Rooms;
  const CWndUserInfoCtrl& m_UserPanel;
  CGameFrame* m_pCurrent = nullptr;
  CDArray<CGameFrame*> m_Frames;
  CCriticalSection m_Lock;
};
