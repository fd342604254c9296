#pragma once
// The room as a game frame and the main window see it.

#include "platform/win32/WinTypes.h"

class IClientUserItem;

// Room service states.
constexpr DWORD ServiceStatus_Connecting = 1;
constexpr DWORD ServiceStatus_LogonSent = 2;
constexpr DWORD ServiceStatus_Accepted = 3;
constexpr DWORD ServiceStatus_ServiceIng = 4;
constexpr DWORD ServiceStatus_Closed = 5;

class IServerViewItem {
public:
  virtual WORD GetServerID() const = 0;
  // 2 and 4 are auto-pairing rooms.
  virtual WORD GetServerType() const = 0;
  virtual LPCTSTR GetKindName() const = 0;
  virtual LPCTSTR GetServerName() const = 0;
  virtual DWORD GetServiceStatus() const = 0;
  // The player's own user, null before the room logon succeeded.
  virtual IClientUserItem* GetMeUserItem() const = 0;

protected:
  ~IServerViewItem() = default;
};
