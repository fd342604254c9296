#pragma once
// Settings of the deployment: the default logon-server address and the
// server-list host (the web site's root is platform/cordwain/SiteAddress.h).
// The environment's KESTRIMO_LOGON_SERVER and KESTRIMO_SERVER_LIST_HOST
// when set, else the loopback servers (the service's logon server listens
// on 127.0.0.1:8300, its web side on 127.0.0.1:8299).

#include "platform/mfc/CString.h"

CString GetDefaultLogonServer();
// The host the server-information file comes from, as "http://host:port".
CString GetServerListHost();
