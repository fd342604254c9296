#include "platform/cordwain/SiteAddress.h"

#include <cstdlib>

CString SiteLink(LPCTSTR path) {
  const char* root = std::getenv("KESTRIMO_SITE_ROOT");
  CString link(root != nullptr && root[0] != 0 ? root : "http://127.0.0.1:8080");
  link += path != nullptr ? path : u"";
  return link;
}
