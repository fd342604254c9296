#pragma once
// The logged-on user's data, as the logon reply and the later services
// give them. All zero and empty while nobody is logged on.

#include "platform/sharedrift/CustomFaceInfo.h"
#include "platform/win32/WinTypes.h"

struct tagGlobalUserData {
  DWORD dwUserID;
  WORD wFaceID;             // system face: 0 to 5 male, 6 to 11 female
  DWORD dwCustomID;         // custom face id, 0 for none
  tagCustomFaceInfo CustomFaceInfo;
  WCHAR szAccounts[16];
  WCHAR szNickName[11];
  WCHAR szPassword[33];     // the password's MD5 digest, never the password
  BYTE cbGender;            // 1 male, 0 female
  BYTE cbCountry;           // 0 to 75
  BYTE cbProvince;          // 0 to 33
  WCHAR szUnderWrite[33];   // the signature
  WCHAR szSecurityEmail[33];
  BYTE cbProfileQueried;    // non-zero once the profile was fetched
  BYTE cbMemberOrder;       // 0 none, 1 silver, 2 gold
  WORD wMemberDays;
  DWORD dwSocietyID;        // 0 for none
  WCHAR szSocietyName[11];
  BYTE cbSocietyRole;
  LONG lRatingScore;
  LONG lMatchScore;
  BYTE cbScoreByte;
  DWORD dwExperience;
  DWORD dwCharm;
  DWORD dwWealth;
  DWORD dwWinCount;
  DWORD dwLostCount;
  DWORD dwDrawCount;
  // Counters of unknown meaning from the logon reply and the room's scores,
  // kept as they came (tagUserScore).
  DWORD dwUnknownCounterB;
  DWORD dwUnknownCounterC;
  LONGLONG lUnknownCounterD;
  DWORD dwIngot;
  DWORD dwUnknownCounterA;
  SCORE lSilver;
  DWORD dwUserFlags;        // property bits that the store sets
  DWORD dwTreasure[4];      // the treasure box's figures, as an outside program sends them
  BYTE cbDefaultFace;       // set once a system face of the first row (0 to 5) was chosen
};
