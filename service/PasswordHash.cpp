/*
 * Turns a password digest of 32 hex digits into a salted libsodium hash and checks digests against
 * it. Make and Verify both normalise the digest first, then hash while holding one of a limited
 * number of slots.
 */
#include "service/PasswordHash.h"

#include <sodium.h>

#include <semaphore>

namespace {

bool ReadyLibrary() {
  // The static runs the set-up once, even with several threads; sodium_init gives 1 when the
  // library was already set up, hence >= 0.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Each hash takes its memory limit (64 MiB): at most this many run at once,
// and the others wait their turn.
std::counting_semaphore<> g_HashSlots(PasswordHash::HASHES_AT_ONCE);

class CHashSlot {
public:
  CHashSlot() { g_HashSlots.acquire(); }
  ~CHashSlot() { g_HashSlots.release(); }
  CHashSlot(const CHashSlot&) = delete;
  CHashSlot& operator=(const CHashSlot&) = delete;
};

std::string MakeNormal(const std::string& normal) {
  char stored[crypto_pwhash_STRBYTES];
  const CHashSlot slot;
  // Fails mostly for want of memory; the empty result means failure to the caller of Make.
  if (crypto_pwhash_str(stored, normal.data(), normal.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return stored;
}

// A hash no digest is known for: checking against it costs what a real
// check costs.
const std::string& StandInHash() {
  static const std::string hash = [] {
    unsigned char secret[16];
    randombytes_buf(secret, sizeof secret);
    char hex[2 * sizeof secret + 1];
    sodium_bin2hex(hex, sizeof hex, secret, sizeof secret);
    return MakeNormal(hex);
  }();
  return hash;
}

}  // namespace

namespace PasswordHash {

std::string NormalDigest(const std::u16string& digest) {
  if (digest.size() != 32) return {};
  std::string normal;
  for (char16_t c : digest) {
    // Upper case is folded so that both spellings of a digest give the same password.
    if (c >= u'A' && c <= u'F') c = char16_t(c + 32);
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return {};
    normal.push_back(char(c));
  }
  return normal;
}

std::string Make(const std::u16string& digest) {
  const std::string normal = NormalDigest(digest);
  if (normal.empty() || !ReadyLibrary()) return {};
  return MakeNormal(normal);
}

bool Verify(const std::string& stored, const std::u16string& digest) {
  const std::string normal = NormalDigest(digest);
  if (normal.empty() || stored.size() >= crypto_pwhash_STRBYTES || !ReadyLibrary()) return false;
  const bool real = !stored.empty();
  // This must come before the slot is taken: the first StandInHash call takes a slot itself, and
  // waiting for it while holding one could block for good.
  const std::string& against = real ? stored : StandInHash();
  const CHashSlot slot;
  return crypto_pwhash_str_verify(against.c_str(), normal.data(), normal.size()) == 0 && real;
}

}  // namespace PasswordHash
