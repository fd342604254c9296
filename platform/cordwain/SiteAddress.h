#pragma once
// The web site's pages: the root is KESTRIMO_SITE_ROOT when set, else the
// loopback site.

#include "platform/mfc/CString.h"

// The root followed by a path such as "/introduction/additionalrule".
CString SiteLink(LPCTSTR path);
