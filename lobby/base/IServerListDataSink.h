#pragma once
// The one receiver of the game-list store's changes (the server tree).

#include "platform/win32/WinTypes.h"

class CGameListItem;

class IServerListDataSink {
public:
  virtual void OnGameItemFinish() = 0;
  virtual void OnGameKindFinish(WORD wKindID) = 0;
  virtual void OnGameItemInsert(CGameListItem* pGameListItem) = 0;
  virtual void OnGameItemUpdate(CGameListItem* pGameListItem) = 0;
  virtual void OnGameItemDelete(CGameListItem* pGameListItem) = 0;

protected:
  ~IServerListDataSink() = default;
};
