#pragma once
// The room logon's answers (main 1): success with the rights (1,100),
// failure (1,101), the logon finished (1,102) and an update demand (1,200).

#include "platform/win32/WinTypes.h"

class CDlgStatus;
class CPlazaViewItem;
class CRoomServerConfig;
class IRoomContext;

class CRoomLogonRecords {
public:
  // The rights go to config; the status window shows the logon's progress
  // and the publicity pane the site's news once it succeeded.
  CRoomLogonRecords(IRoomContext& room, CRoomServerConfig& config, CDlgStatus& status, CPlazaViewItem& publicize)
      : m_Room(room), m_Config(config), m_Status(status), m_Publicize(publicize) {}

  bool OnLogonSuccess(const BYTE* data);
  bool OnLogonFailure(const BYTE* data, WORD size);
  void OnLogonFinish();
  bool OnUpdateNotify(const BYTE* data);

private:
  IRoomContext& m_Room;
  CRoomServerConfig& m_Config;
  CDlgStatus& m_Status;
  CPlazaViewItem& m_Publicize;
};
