/*
 * Stores one server name in the program profile and reads it back from the same entry; a null name
 * is written as an empty text.
 */
#include "platform/sharedrift/CGlobalServer.h"

#include "platform/win32/WinProfile.h"

bool CGlobalServer::SetLastServerName(LPCTSTR serverName) {
  return WriteProfileString(u"GlobalServer", u"LastServerName", serverName ? serverName : u"") != FALSE;
}

bool CGlobalServer::GetLastServerName(LPTSTR serverName, WORD count) {
  if (serverName == nullptr || count == 0) return false;
  GetProfileString(u"GlobalServer", u"LastServerName", u"", serverName, count);
  return true;
}
