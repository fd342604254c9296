#pragma once
// The main window's manager: the logon mission and the game-list mission
// share its one link, and each reply reaches both.

#include "platform/cordwain/CLogonMissionItem.h"
#include "platform/cordwain/CMissionManager.h"

class CLogonMissionManager : public CMissionManager {
public:
  bool InsertMissionItem(CLogonMissionItem* pMissionItem) { return CMissionManager::InsertMissionItem(pMissionItem); }
  // 1 when the server said it is under maintenance on the last link to the
  // current custom server; 0 otherwise.
  BYTE GetServerStatus() const { return GetLastServerStatus(); }
};
