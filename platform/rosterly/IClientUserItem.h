#pragma once
// One user of a room as the room's user manager keeps it: everything the
// game window, the room and the lobby services read or set of a user. The
// manager owns the item; it answers IID_IUnknownEx only.

#include <cstddef>

#include "platform/rosterly/UserRecords.h"
#include "platform/win32/IUnknownEx.h"
#include "platform/win32/WinTypes.h"

// User status values.
constexpr BYTE US_NULL = 0;
constexpr BYTE US_FREE = 1;
constexpr BYTE US_SIT = 2;
constexpr BYTE US_READY = 3;
constexpr BYTE US_PLAYING = 4;
// A player whose link broke during his game: he keeps his chair.
constexpr BYTE US_OFFLINE = 5;

constexpr WORD INVALID_TABLE = 0xFFFF;
constexpr WORD INVALID_CHAIR = 0xFFFF;

class IClientUserItem : public IUnknownEx {
public:
  // The whole user record.
  virtual const tagUserInfo& GetUserInfo() const = 0;
  // CUSTOM_FACE_SIZE bytes; the first DWORD is 0 when there is no face.
  virtual const BYTE* GetCustomFace() const = 0;
  virtual WORD GetFaceID() const = 0;
  virtual DWORD GetCustomFaceID() const = 0;
  virtual DWORD GetUserID() const = 0;
  virtual LPCTSTR GetNickName() const = 0;
  virtual BYTE GetMasterOrder() const = 0;
  // 0 for a user who is not a member.
  virtual BYTE GetMemberOrder() const = 0;
  // 0 for none.
  virtual DWORD GetGroupID() const = 0;
  // The society name, empty for none.
  virtual LPCTSTR GetGroupName() const = 0;
  virtual BYTE GetGroupRole() const = 0;

  virtual const tagUserStatus& GetUserStatusBlock() const = 0;
  virtual WORD GetTableID() const = 0;
  virtual WORD GetChairID() const = 0;
  virtual BYTE GetUserStatus() const = 0;
  virtual BYTE GetLookonEvent() const = 0;
  // INVALID_TABLE for a free slot.
  virtual WORD GetLookonTable(std::size_t slot) const = 0;
  virtual WORD GetLookonChair(std::size_t slot) const = 0;
  virtual bool IsSitAtTable(WORD table) const = 0;
  virtual bool IsLookonTable(WORD table) const = 0;
  virtual DWORD GetUserFlags() const = 0;
  virtual void SetUserFlags(DWORD flags) = 0;

  virtual const tagUserScore& GetUserScoreBlock() const = 0;
  virtual LONG GetRatingScore() const = 0;
  // The grade the table list shows.
  virtual BYTE GetScoreByte() const = 0;
  virtual DWORD GetExperience() const = 0;
  virtual WORD GetGameLevel() const = 0;
  virtual LONGLONG GetUserSilver() const = 0;
  // Wins over all games; 0 before the first game.
  virtual double GetUserWinRate() const = 0;

  // Bit i set: title i is earned.
  virtual DWORD GetTitleMask() const = 0;
  virtual BYTE GetWornTitle() const = 0;
  // Fills the record for title i; false for a number that is no title.
  virtual bool GetTitleDescribe(BYTE title, tagTitleListItem& item) const = 0;
  virtual void SetTitleMask(DWORD mask) = 0;
  virtual void SetWornTitle(BYTE title) = 0;

  virtual BYTE GetCompanion() const = 0;
  virtual void SetCompanion(BYTE companion) = 0;
  // The remark the user-information store keeps for him; empty for none.
  virtual LPCTSTR GetUserNoteInfo() const = 0;

protected:
  // Only its manager ends an item.
  virtual ~IClientUserItem() = default;
};
