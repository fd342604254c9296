#pragma once
// One user of a room as the room's user manager keeps it: the parts that the
// game window and the lobby read.

#include "platform/win32/WinTypes.h"

// User status values.
constexpr BYTE US_NULL = 0;
constexpr BYTE US_FREE = 1;
constexpr BYTE US_SIT = 2;
constexpr BYTE US_READY = 3;
constexpr BYTE US_PLAYING = 4;
constexpr BYTE US_LOOKON = 5;
constexpr BYTE US_OFFLINE = 6;

constexpr WORD INVALID_TABLE = 0xFFFF;
constexpr WORD INVALID_CHAIR = 0xFFFF;

class IClientUserItem {
public:
  virtual ~IClientUserItem() = default;

  virtual DWORD GetUserID() const = 0;
  virtual LPCTSTR GetNickName() const = 0;
  virtual WORD GetFaceID() const = 0;
  virtual BYTE GetMasterOrder() const = 0;
  // 0 for a user who is not a member.
  virtual BYTE GetMemberOrder() const = 0;
  // The society name, empty for none.
  virtual LPCTSTR GetGroupName() const = 0;
  virtual BYTE GetUserStatus() const = 0;
  virtual WORD GetTableID() const = 0;
  virtual WORD GetChairID() const = 0;
  // Whether the user watches that table; a user item that keeps no watched
  // tables watches none.
  virtual bool IsLookonTable(WORD) const { return false; }
};
