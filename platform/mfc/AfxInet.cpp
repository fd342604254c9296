/*
 * Cuts an address into parts by plain text search, without decoding anything. The scheme sets the
 * service type and default port, which an explicit port then replaces. Since some outputs are
 * filled along the way, they hold a full answer only on TRUE.
 */
#include "platform/mfc/AfxInet.h"

#include <string_view>

BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port) {
  if (url == nullptr)
    return FALSE;
  std::u16string_view text(url);
  std::u16string_view rest;
  if (text.starts_with(u"http://")) {
    serviceType = AFX_INET_SERVICE_HTTP;
    port = INTERNET_DEFAULT_HTTP_PORT;
    rest = text.substr(7);
  } else if (text.starts_with(u"https://")) {
    serviceType = AFX_INET_SERVICE_HTTPS;
    port = INTERNET_DEFAULT_HTTPS_PORT;
    rest = text.substr(8);
  } else {
    return FALSE;
  }
  const std::size_t slash = rest.find(u'/');
  // With no slash, npos makes this take the whole rest.
  std::u16string_view authority = rest.substr(0, slash);
  object = slash == std::u16string_view::npos ? CString(u"/") : CString(std::u16string(rest.substr(slash)).c_str());
  const std::size_t colon = authority.find(u':');
  if (colon != std::u16string_view::npos) {
    const std::u16string_view digits = authority.substr(colon + 1);
    unsigned value = 0;
    // Five digits at most keep value below 100000, so it cannot overflow before the range test.
    if (digits.empty() || digits.size() > 5)
      return FALSE;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9')
        return FALSE;
      value = value * 10 + unsigned(c - u'0');
    }
    if (value == 0 || value > 65535)
      return FALSE;
    port = INTERNET_PORT(value);
    authority = authority.substr(0, colon);
  }
  if (authority.empty() || authority.find_first_of(u"@ ") != std::u16string_view::npos)
    return FALSE;
  server = CString(std::u16string(authority).c_str());
  return TRUE;
}
