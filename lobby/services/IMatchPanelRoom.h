#pragma once
// What the match panel needs of the room that shows it.

#include "platform/win32/WinTypes.h"

class CMatchListCtrl;
class IClientUserItem;

class IMatchPanelRoom {
public:
  virtual IClientUserItem* GetMeUserItem() const = 0;
  // The room's match list, which the panel's list replies fill.
  virtual CMatchListCtrl& GetMatchListCtrl() = 0;
  // A request on the room's connection.
  virtual bool SendSocketData(WORD main, WORD sub, const void* data, WORD size) = 0;

protected:
  ~IMatchPanelRoom() = default;
};
