#pragma once
// The logon server of the last logon attempt, kept in the program profile
// (section "GlobalServer", entry "LastServerName").

#include "platform/win32/WinTypes.h"

class CGlobalServer {
public:
  static bool SetLastServerName(LPCTSTR serverName);
  // "" when none was kept; the name is cut to count - 1 characters.
  static bool GetLastServerName(LPTSTR serverName, WORD count);
};
