#pragma once
// What the game rooms keep of a user in the service database beyond his
// account: the titles he earned and wears, his master order and rights,
// the rights an administrator took from him, and how far he is with the
// online gifts of the day; and each room's running options.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win32/WinTypes.h"

class CServiceDatabase;

struct tagRoomStanding {
  DWORD titleMask = 0;
  BYTE wornTitle = 0;
  BYTE masterOrder = 0;
  DWORD masterRight = 0;
  // Bits of what he may not do: 0 play, 1 look on, 2 whisper, 3 hall chat,
  // 4 game chat.
  DWORD userRight = 0;
};

struct tagGiftProgress {
  // The local day (days since 1970) the progress belongs to.
  std::int64_t day = 0;
  // Stages collected today, 0 to 4.
  BYTE collected = 0;
  // Seconds online since the last stage was collected.
  DWORD onlineSeconds = 0;
};

struct tagRoomSettings {
  std::u16string name;
  DWORD serverRule = 0;
  LONG minSitScore = 0;
  LONG minEnterScore = 0;
  // 0: no upper bound.
  LONG maxEnterScore = 0;
  WORD attachType = 0;
  WORD attachNode = 0;
  WORD sortId = 0;
};

class CRoomStanding {
public:
  explicit CRoomStanding(CServiceDatabase& database) : m_Database(database) {}

  tagRoomStanding Read(DWORD userId) const;
  // The user id of an account.
  std::optional<DWORD> UserIdOf(const std::u16string& account) const;
  bool SetWornTitle(DWORD userId, BYTE title);
  bool SetTitleMask(DWORD userId, DWORD mask);
  bool SetUserRight(DWORD userId, DWORD right);
  bool SetMaster(DWORD userId, BYTE order, DWORD rights);

  // Today's progress; a progress of another day counts as none.
  tagGiftProgress ReadGifts(DWORD userId, std::int64_t today) const;
  bool SaveGifts(DWORD userId, const tagGiftProgress& progress);

  std::optional<tagRoomSettings> ReadSettings(WORD serverId) const;
  bool SaveSettings(WORD serverId, const tagRoomSettings& settings);

private:
  // Sets one column of the user's row, making the row when it is missing.
  bool SetColumn(const char* sql, DWORD userId, std::int64_t value);

  CServiceDatabase& m_Database;
};
