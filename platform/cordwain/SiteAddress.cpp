/*
 * Builds site links from an environment variable read at each call; an empty one counts as unset.
 */
#include "platform/cordwain/SiteAddress.h"

#include <cstdlib>

CString SiteRoot() {
  const char* root = std::getenv("KESTRIMO_SITE_ROOT");
  return CString(root != nullptr && root[0] != 0 ? root : "http://127.0.0.1:8299");
}

CString SiteLink(LPCTSTR path) {
  CString link = SiteRoot();
  link += path != nullptr ? path : u"";
  return link;
}
