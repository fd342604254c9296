/*
 * Seals small pieces of data into hexadecimal tokens and opens them again, using a secret key kept
 * in a file. Both directions load the key from disk for the one call and wipe their copy
 * afterwards, so no key stays in memory between calls. Opening checks the token's form before it
 * touches the key, then lets the authentication tag decide. The text functions pass UTF-16 units
 * through the same path as raw bytes.
 */
#include "platform/quilstone/CDataProtection.h"

#include <sodium.h>
#include <sys/stat.h>

#include <array>
#include <cstring>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/WinProfile.h"

namespace {

constexpr BYTE TOKEN_FORMAT = 1;
// The sealed part starts here: 1 + 24 = 25 bytes in.
constexpr std::size_t HEAD = 1 + crypto_secretbox_NONCEBYTES;

// The user's key, wiped when it goes.
struct UserKey {
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
  bool valid = false;
  ~UserKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The static runs sodium_init once, even when several threads arrive together.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// A file of any length but the key's is refused and leaves key invalid. The raw bytes stay in
// file, which LoadKey wipes.
bool TakeKey(const std::string& path, std::string& file, UserKey& key) {
  if (!ReadWholeFile(path, file) || file.size() != key.bytes.size()) return false;
  std::memcpy(key.bytes.data(), file.data(), key.bytes.size());
  key.valid = true;
  // NOTE: a key file that others may read is closed to them again.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 0777) != 0600) ::chmod(path.c_str(), 0600);
  return true;
}

// Reads the key file, or makes it when it is missing or not a key.
void LoadKey(UserKey& key) {
  if (!SodiumReady()) return;
  const std::string path = CDataProtection::GetKeyFilePath();
  std::string file;
  if (!TakeKey(path, file, key)) {
    // Tells a file of the wrong length, which is replaced, from a missing one, which is created
    // only if still absent.
    const bool exists = ReadWholeFile(path, file);
    std::array<unsigned char, crypto_secretbox_KEYBYTES> fresh{};
    crypto_secretbox_keygen(fresh.data());
    const std::string_view data(reinterpret_cast<const char*>(fresh.data()), fresh.size());
    // A key file made meanwhile by another process wins over ours.
    const bool made = exists ? WriteFileAtomically(path, data) : CreateFileAtomically(path, data);
    sodium_memzero(fresh.data(), fresh.size());
    // The key is read back from disk rather than taken from fresh, so that this process uses
    // whatever key the file now holds. After a failed replacement the key stays invalid.
    if (made || !exists) TakeKey(path, file, key);
  }
  sodium_memzero(file.data(), file.size());
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Takes digits in pairs: "1f" gives 1 * 16 + 15 = 31. On failure bytes may be partly filled; an
// empty text succeeds with no bytes.
bool FromHex(std::u16string_view hex, std::vector<unsigned char>& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.resize(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

}  // namespace

std::string CDataProtection::GetKeyFilePath() { return GetSettingsFolder() + "/userkey.bin"; }

std::u16string CDataProtection::ProtectData(const void* data, std::size_t size) {
  UserKey key;
  LoadKey(key);
  if (!key.valid) return {};
  std::vector<unsigned char> token(HEAD + crypto_secretbox_MACBYTES + size);
  token[0] = TOKEN_FORMAT;
  // A new nonce for each token: reusing one with the same key would break the secrecy, and equal
  // data gives different tokens.
  randombytes_buf(token.data() + 1, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(token.data() + HEAD, static_cast<const unsigned char*>(data), size, token.data() + 1,
                        key.bytes.data());
  static constexpr char16_t DIGITS[] = u"0123456789abcdef";
  std::u16string hex;
  hex.reserve(token.size() * 2);
  for (const unsigned char b : token) {
    hex += DIGITS[b >> 4];
    hex += DIGITS[b & 0xF];
  }
  return hex;
}

bool CDataProtection::UnprotectData(std::u16string_view token, std::vector<BYTE>& data) {
  data.clear();
  std::vector<unsigned char> bytes;
  // The length test also guards the subtraction below from wrapping. The shortest token, for empty
  // data, is 25 + 16 = 41 bytes or 82 digits.
  if (!FromHex(token, bytes) || bytes.size() < HEAD + crypto_secretbox_MACBYTES || bytes[0] != TOKEN_FORMAT) {
    return false;
  }
  UserKey key;
  LoadKey(key);
  if (!key.valid) return false;
  data.resize(bytes.size() - HEAD - crypto_secretbox_MACBYTES);
  // Nonzero means the tag does not match: a damaged token or another key.
  if (crypto_secretbox_open_easy(data.data(), bytes.data() + HEAD, bytes.size() - HEAD, bytes.data() + 1,
                                 key.bytes.data()) != 0) {
    data.clear();
    return false;
  }
  return true;
}

std::u16string CDataProtection::ProtectText(std::u16string_view text) {
  return ProtectData(text.data(), text.size() * sizeof(char16_t));
}

std::u16string CDataProtection::UnprotectText(std::u16string_view token) {
  std::vector<BYTE> data;
  // An odd byte count cannot be UTF-16 text. A sealed empty text also gives "", so callers cannot
  // tell it from a failure here.
  if (!UnprotectData(token, data) || data.size() % sizeof(char16_t) != 0) return {};
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  if (!data.empty()) std::memcpy(text.data(), data.data(), data.size());
  sodium_memzero(data.data(), data.size());
  return text;
}
