#pragma once
// Settings of the deployment: the web site's root address and the default
// logon-server address. The environment's KESTRIMO_SITE_ROOT and
// KESTRIMO_LOGON_SERVER when set, else the loopback servers (the peer's
// logon server listens on 127.0.0.1:8300).

#include "platform/mfc/CString.h"

CString GetSiteRoot();
// The root followed by a path such as "/plaza".
CString GetSiteLink(LPCTSTR path);
CString GetDefaultLogonServer();
