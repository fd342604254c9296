#pragma once
// What the framework's internet classes share: the URL parser, the service
// types it tells apart and the flags the calls take. Only HTTP and HTTPS
// addresses are parsed; the classes fetch over libcurl.

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

using INTERNET_PORT = WORD;

constexpr DWORD AFX_INET_SERVICE_HTTP = 3;
constexpr DWORD AFX_INET_SERVICE_HTTPS = 4;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
constexpr DWORD PRE_CONFIG_INTERNET_ACCESS = 0;
// Always from the server: nothing is kept in a cache here anyway.
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD HTTP_STATUS_OK = 200;

// Splits "scheme://server[:port][/object]"; the object is "/" when the
// address has none. FALSE for another scheme, no server or a bad port.
BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port);
