/*
 * Fetches a URL with libcurl into memory and serves it from there. SendRequest blocks for the
 * whole transfer while Keep gathers the body; Read then moves m_uRead through it.
 */
#include "platform/mfc/CHttpFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace {

std::size_t Keep(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::vector<char>*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so the body stays within the limit. Returning fewer bytes than given
  // makes libcurl stop.
  if (body->size() + bytes > CHttpFile::MAX_BODY_BYTES)
    return 0;  // ends the transfer with an error
  body->insert(body->end(), data, data + bytes);
  return bytes;
}

}  // namespace

CHttpFile::CHttpFile(std::string url) : m_strUrl(std::move(url)) {}

BOOL CHttpFile::SendRequest() {
  // Forgets an earlier answer, so the same object can send again.
  m_dwStatus = 0;
  m_Body.clear();
  m_uRead = 0;
  CURL* curl = curl_easy_init();
  if (curl == nullptr)
    return FALSE;
  curl_easy_setopt(curl, CURLOPT_URL, m_strUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; the caller sees its 3xx status.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  // The "*" turns off proxies, including those named in the environment.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_Body);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  // A 404 also counts as CURLE_OK: only the transfer has to succeed.
  if (result == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) {
    m_Body.clear();
    return FALSE;
  }
  m_dwStatus = static_cast<DWORD>(status);
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const {
  status = m_dwStatus;
  return m_dwStatus != 0 ? TRUE : FALSE;
}

UINT CHttpFile::Read(void* buffer, UINT count) {
  // m_uRead does not pass the body's size, so the subtraction cannot wrap.
  const std::size_t bytes = std::min<std::size_t>(count, m_Body.size() - m_uRead);
  if (bytes != 0)
    std::memcpy(buffer, m_Body.data() + m_uRead, bytes);
  m_uRead += bytes;
  return static_cast<UINT>(bytes);
}
