#pragma once
// Checks and levels of a user's own data: whether an account name,
// nickname, password or identity-card number may be used (each returns
// false with a reason written into the caller's text area), how strong a
// password is, the experience levels, and the small level and membership
// marks drawn beside a user.
//
// Level n needs EXPERIENCE_STEP * n more experience than level n - 1, so
// level n is reached at EXPERIENCE_STEP * n * (n + 1) / 2.

#include "platform/win32/WinTypes.h"

class CDC;

class CUserItemElement {
public:
  static constexpr int ACCOUNTS_MIN = 6;
  static constexpr int ACCOUNTS_MAX = 15;
  static constexpr int NICKNAME_MIN = 2;
  static constexpr int NICKNAME_MAX = 10;
  static constexpr int PASSWORD_MIN = 6;
  static constexpr int PASSWORD_MAX = 32;
  static constexpr int PASSPORT_LENGTH = 18;

  static CUserItemElement* GetInstance();

  bool EfficacyAccounts(LPCTSTR pszAccounts, LPTSTR pszDescribe, WORD wMaxCount) const;
  bool EfficacyNickName(LPCTSTR pszNickName, LPTSTR pszDescribe, WORD wMaxCount) const;
  bool EfficacyPassword(LPCTSTR pszPassword, LPTSTR pszDescribe, WORD wMaxCount) const;
  // An empty number passes: the field is optional.
  bool EfficacyPassPortID(LPCTSTR pszPassPortID, LPTSTR pszDescribe, WORD wMaxCount) const;
  // 0 no password, 1 weak, 2 fair, 3 strong.
  BYTE GetPasswordLevel(LPCTSTR pszPassword) const;

  static constexpr DWORD EXPERIENCE_STEP = 100;
  static constexpr WORD MAX_LEVEL = 100;
  // The level an experience has reached (0 to MAX_LEVEL).
  WORD GetExperienceLevel(DWORD dwExperience) const;
  // The experience that takes level - 1 to level; 0 past the last level.
  DWORD GetExperienceNeedForLevelUp(WORD wLevel) const;
  // The whole experience that level needs.
  DWORD GetExperienceNeedSum(WORD wLevel) const;
  // The level's marks, left to right from (x, y): a large mark for every
  // ten levels and a small one for each level beyond.
  void DrawExperience(CDC* pDC, int x, int y, DWORD dwExperience) const;
  // The membership badge at (x, y): silver for order 1, gold for 2, grey
  // for any other order.
  void DrawMember(CDC* pDC, int x, int y, BYTE cbMemberOrder) const;
};
