#include "service/PasswordHash.h"

#include <sodium.h>

namespace {

bool ReadyLibrary() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

namespace PasswordHash {

std::string NormalDigest(const std::u16string& digest) {
  if (digest.size() != 32) return {};
  std::string normal;
  for (char16_t c : digest) {
    if (c >= u'A' && c <= u'F') c = char16_t(c + 32);
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return {};
    normal.push_back(char(c));
  }
  return normal;
}

std::string Make(const std::u16string& digest) {
  const std::string normal = NormalDigest(digest);
  if (normal.empty() || !ReadyLibrary()) return {};
  char stored[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(stored, normal.data(), normal.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return stored;
}

bool Verify(const std::string& stored, const std::u16string& digest) {
  const std::string normal = NormalDigest(digest);
  if (normal.empty() || stored.empty() || stored.size() >= crypto_pwhash_STRBYTES || !ReadyLibrary()) return false;
  return crypto_pwhash_str_verify(stored.c_str(), normal.data(), normal.size()) == 0;
}

}  // namespace PasswordHash
