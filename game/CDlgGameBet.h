#pragma once
// The spectators' bet window of a table: its betting stage, the table's
// users and the room's level parser. The bets themselves arrive with the
// betting window.

#include "platform/win32/WinTypes.h"

class IClientUserItem;
class IGameLevelParser;

constexpr BYTE BET_STATUS_NONE = 4;

class CDlgGameBet {
public:
  void ResetData() { ++m_nResetCount; }
  void SetBetStatus(BYTE status) { m_cbBetStatus = status; }
  void SetGameLevelParser(IGameLevelParser* parser) { m_pGameLevelParser = parser; }
  bool SetGameUserItem(IClientUserItem* const users[4]) {
    for (int chair = 0; chair < 4; ++chair) m_pUserItems[chair] = users[chair];
    return true;
  }

  BYTE GetBetStatus() const { return m_cbBetStatus; }
  unsigned GetResetCount() const { return m_nResetCount; }
  IGameLevelParser* GetGameLevelParser() const { return m_pGameLevelParser; }
  IClientUserItem* GetGameUserItem(int chair) const { return m_pUserItems[chair % 4]; }

private:
  BYTE m_cbBetStatus = BET_STATUS_NONE;
  unsigned m_nResetCount = 0;
  IGameLevelParser* m_pGameLevelParser = nullptr;
  IClientUserItem* m_pUserItems[4] = {};
};
