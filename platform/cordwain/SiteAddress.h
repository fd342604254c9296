#pragma once
// The web site's pages. Its root is a setting: KESTRIMO_SITE_ROOT when set,
// else the loopback service's web address.

#include "platform/mfc/CString.h"

// The root, without a closing '/'.
CString SiteRoot();
// The root followed by a path such as "/introduction/additionalrule".
CString SiteLink(LPCTSTR path);
