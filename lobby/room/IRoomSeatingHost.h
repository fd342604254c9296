#pragma once
// What the room's seating needs of the room itself.

#include "platform/win32/WinTypes.h"
#include "protocol/SeatRecords.h"

class IClientUserItem;
class IGameLevelParser;

// The table list's seat menu commands.
constexpr UINT IDM_SIT_CHAIR_0 = 401;
constexpr UINT IDM_SIT_CHAIR_1 = 402;
constexpr UINT IDM_SIT_CHAIR_2 = 403;
constexpr UINT IDM_SIT_CHAIR_3 = 404;
constexpr UINT IDM_LOOKON_TABLE = 410;

struct tagSeatMenuItem {
  UINT id;
  LPCWSTR text;
};

// The game kind's limits on the other players at a table.
struct tagSeatRule {
  bool bRefuseDetested = false;
  bool bLimitWinRate = false;
  WORD wMinWinRate = 0;
  bool bLimitScore = false;
  LONG lMaxScore = 0;
  LONG lMinScore = 0;
};

// What the room knows of a user beyond its user item.
struct tagSeatUserFacts {
  BYTE cbCompanion = 0;
  double dWinRate = 0.0;
  LONG lScore = 0;
  WORD wLookonTable[LOOKON_TABLE_SLOTS] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

class IRoomSeatingHost {
public:
  virtual DWORD GetSeatServiceStatus() const = 0;
  virtual IClientUserItem* GetSeatSelfUser() const = 0;
  virtual DWORD GetSeatUserRight() const = 0;
  virtual DWORD GetSeatServerRule() const = 0;
  virtual bool IsSeatMatchRoom() const = 0;
  virtual WORD GetSeatLookonFrameCount() const = 0;
  virtual tagSeatRule GetSeatRule() const = 0;
  virtual tagSeatUserFacts GetSeatUserFacts(IClientUserItem* user) const = 0;
  // Brings the table's game window to the front ((2,101)).
  virtual void ActiveSeatGameFrame(WORD table) = 0;
  // A box captioned with the server name (MB_ICON* type, seconds to close by itself).
  virtual void ShowSeatMessage(LPCWSTR text, UINT type, UINT seconds) = 0;
  virtual bool SendSeatData(WORD main, WORD sub, const void* data, WORD size) = 0;
  // The table-password dialog; the password is pre-filled and comes back typed.
  virtual bool AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) = 0;
  // The table password the server's parameters hold; false for none.
  virtual bool GetServerTablePassword(WCHAR (&password)[TABLE_PASSWORD_LENGTH]) const = 0;
  // The play-guide question: 0 cancel, 1 rated search, 2 sit down, 3 four-chair game.
  virtual int AskPlayGuide() = 0;
  // A popup menu at the cursor whose choice comes back as a room command.
  virtual void ShowSeatMenu(const tagSeatMenuItem* items, int count) = 0;
  virtual void StartRatedSearch() = 0;
  // The user menu of a user the grid shows.
  virtual void ShowSeatUserMenu(IClientUserItem* user) = 0;
  // The level parser the table list names levels with.
  virtual IGameLevelParser* GetSeatLevelParser() const = 0;

protected:
  ~IRoomSeatingHost() = default;
};
