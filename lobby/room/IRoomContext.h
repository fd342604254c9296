#pragma once
// What the room's record handlers ask of the room they serve.

#include "platform/rosterly/IClientUserItem.h"

class IClientUserItem;
class CProcessManager;
class IPlazaRosterly;

class IRoomContext {
public:
  // A box captioned with the server name; answers the button pressed.
  virtual int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) = 0;
  // A system line in the hall chat.
  virtual void InsertSystemString(LPCTSTR text) = 0;
  // A request on the room's link; false when it did not go.
  virtual bool SendSocketData(WORD main, WORD sub, const void* data, WORD size) = 0;
  virtual WORD GetServerID() const = 0;
  // The game kind's process name, which names its table pictures.
  virtual LPCTSTR GetKindProcessName() const = 0;
  // ServiceStatus_*.
  virtual DWORD GetServiceStatus() const = 0;
  virtual void SetServiceStatus(DWORD status) = 0;
  virtual WORD GetServerType() const = 0;
  virtual DWORD GetServerRule() const = 0;
  // The own master rights, from the logon.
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
  // The channel to the room's game windows; null before the room's window is
  // made.
  virtual CProcessManager* GetProcessManager() const = 0;
  // A known user's full record was read again: the user menu opens once
  // more when it asked for this record.
  virtual void OnUserRecordRefreshed(IClientUserItem* user) = 0;
  // Asks for a user's full record; its answer opens the user menu again.
  virtual void RequestUserRecord(DWORD userID) = 0;
  // False when the chat filter drops the sender's messages.
  virtual bool PassesChatFilter(IClientUserItem* sender) const = 0;
  // A server record for the game frames of the own table and the watched
  // ones; false when it is too big or the own user has not entered.
  virtual bool RelayToTableFrames(WORD main, WORD sub, const void* data, WORD size) = 0;
  // Makes the room the main window's current one.
  virtual void ActivateRoom() = 0;
  // The logon is done: the room becomes current, its panels, buttons and
  // store start, and the game window opens of a table the own user sits at.
  virtual void StartService() = 0;
  // Closes the status window and the link; the room is closed.
  virtual void CloseConnection() = 0;
  // The room closes itself at a later loop turn.
  virtual void PostCloseRoom() = 0;
  // The room window runs a command at a later loop turn.
  virtual void PostRoomCommand(UINT id) = 0;

protected:
  ~IRoomContext() = default;
};
