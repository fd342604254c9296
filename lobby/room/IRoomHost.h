#pragma once
// What the rooms ask of the main window, which implements it: their tabs,
// their game frames, the queue of waiting whisper windows, the user search
// and the server list.

#include "lobby/services/IServiceHost.h"
#include "platform/win32/WinTypes.h"

class CServerViewItem;
class IClientUserItem;
class IFaceItemSource;
class IRoomGameFrames;
class IRoomTabs;
class IUserOrderParser;
class IWhisperHost;

// Sent to the main window. wParam: the nickname to give silver to, or 0.
constexpr UINT WM_SHOW_TREASURE_DIALOG = 0x496;
// wParam: the address of a DWORD society id to show in the society window.
constexpr UINT WM_SHOW_SOCIETY_INFO = 0xA86;

class IRoomHost : public IServiceHost {
public:
  // The main window's side, or null while there is no main window.
  static IRoomHost* GetInstance();

  // The room tabs.
  virtual IRoomTabs& GetRooms() = 0;
  virtual bool DeleteServerViewItem(CServerViewItem* room) = 0;

  // The game frames of the rooms' tables.
  virtual IRoomGameFrames& GetGameFrames() = 0;

  virtual bool WebBrowse(LPCTSTR url, bool autoHide) = 0;

  // The waiting whisper windows.
  virtual IWhisperHost& GetWhisperHost() = 0;

  // The own user's panel, which lends its face control, and the member
  // order names.
  virtual IFaceItemSource& GetWndUserInfoCtrl() = 0;
  virtual IUserOrderParser* GetUserOrderParser() const = 0;

  // The open user search follows the rooms' users; a room that leaves
  // passes a null user.
  virtual void OnRoomUserChanged(IClientUserItem* user, CServerViewItem* room) = 0;
  virtual void OnRoomUserLeft(IClientUserItem* user, CServerViewItem* room) = 0;

  // Asks the logon server for the whole game list again.
  virtual void RequestServerList() = 0;

protected:
  ~IRoomHost() = default;
};
