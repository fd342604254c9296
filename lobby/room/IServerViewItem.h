#pragma once
// The room as a game frame and the main window see it.

#include "platform/win32/IUnknownEx.h"

class IClientUserItem;

constexpr GUID IID_IServerViewItem = {0xE1A242F0, 0xED48, 0x47C0, {0xA4, 0xA9, 0x0B, 0x6F, 0x90, 0x2F, 0x12, 0xBD}};

// Room service states.
constexpr DWORD ServiceStatus_Connecting = 1;
constexpr DWORD ServiceStatus_LogonSent = 2;
constexpr DWORD ServiceStatus_Accepted = 3;
constexpr DWORD ServiceStatus_ServiceIng = 4;
constexpr DWORD ServiceStatus_Closed = 5;

class IServerViewItem : public IUnknownEx {
public:
  virtual WORD GetServerID() const = 0;
  // 2 and 4 are auto-pairing rooms.
  virtual WORD GetServerType() const = 0;
  virtual LPCTSTR GetKindName() const = 0;
  virtual LPCTSTR GetServerName() const = 0;
  virtual DWORD GetServiceStatus() const = 0;
  // The player's own user, null before the server announced it.
  virtual IClientUserItem* GetMeUserItem() const = 0;
  // A user of the room by id; null when unknown.
  virtual IClientUserItem* SearchUserItem(DWORD userID) = 0;

protected:
  ~IServerViewItem() = default;
};
