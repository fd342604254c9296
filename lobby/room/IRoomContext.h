#pragma once
// What the room's parts ask of the room they serve: its state, its link,
// its user manager and its window.

#include "lobby/room/IRoomWindow.h"
#include "platform/rosterly/IClientUserItem.h"

class IClientUserItem;
class CProcessManager;
class IPlazaRosterly;
class IGameLevelParser;


class IRoomContext {
public:
  // The room window: its boxes, its hall line and its later commands.
  virtual IRoomWindow& Window() const = 0;
  // A request on the room's link; false when it did not go.
  virtual bool SendSocketData(WORD main, WORD sub, const void* data, WORD size) = 0;
  virtual WORD GetServerID() const = 0;
  // The server's name, which captions the room's windows.
  virtual LPCTSTR GetServerName() const = 0;
  // The game kind's process name, which names its table pictures.
  virtual LPCTSTR GetKindProcessName() const = 0;
  // ServiceStatus_*.
  virtual DWORD GetServiceStatus() const = 0;
  virtual void SetServiceStatus(DWORD status) = 0;
  virtual WORD GetServerType() const = 0;
  virtual DWORD GetServerRule() const = 0;
  // The own user and master rights, from the logon and their updates.
  virtual DWORD GetUserRight() const = 0;
  virtual DWORD GetMasterRight() const = 0;
  // The own user, null before it entered.
  virtual IClientUserItem* GetMeUserItem() const = 0;
  // The own user as the user manager keeps it; null when unknown.
  virtual IClientUserItem* GetMySelfRosterItem() const = 0;
  // The user manager announced the own user (null: he left).
  virtual void SetMeUserItem(IClientUserItem* user) = 0;
  // A user the room's user manager holds; null for others.
  virtual IClientUserItem* SearchRosterUser(DWORD userID) const = 0;
  // The room's user manager; null before the room's window is made.
  virtual IPlazaRosterly* GetPlazaRosterly() const = 0;
  // The room's level parser; null before the room's window is made.
  virtual IGameLevelParser* GetGameLevelParser() const = 0;
  // The channel to the room's game windows; null before the room's window is
  // made.
  virtual CProcessManager* GetProcessManager() const = 0;
  // Closes the status window and the link; the room is closed.
  virtual void CloseConnection() = 0;

protected:
  ~IRoomContext() = default;
};
