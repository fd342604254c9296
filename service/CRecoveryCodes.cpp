#include "service/CRecoveryCodes.h"

#include <sodium.h>

DWORD CRecoveryCodes::Issue(const std::u16string& account) {
  const DWORD code = 100000 + randombytes_uniform(900000);
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Codes[account] = tagCode{code, now, 0};
  return code;
}

bool CRecoveryCodes::Redeem(const std::u16string& account, DWORD code) {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = m_Codes.find(account);
  if (found == m_Codes.end()) return false;
  tagCode& standing = found->second;
  const bool fresh = now - standing.issued < LIFETIME_SECONDS;
  const bool right = fresh && standing.code == code;
  if (right || !fresh || ++standing.wrongTries >= TRIES_PER_CODE) m_Codes.erase(found);
  return right;
}
