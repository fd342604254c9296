/*
 * Digests passwords and turns a remembered password into a storable token and back. XorEncrypt
 * scrambles first and seals second, so XorCrevasse must open the seal before it unscrambles. Both
 * read the scramble key from the profile on each call, and it must be the same both times to get
 * the password back.
 */
#include "platform/quilstone/CEncrypt.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/quilstone/CDataProtection.h"
#include "platform/quilstone/CMD5.h"
#include "platform/win32/WinProfile.h"

namespace {

// Scrambling and unscrambling are the same operation.
void Scramble(std::u16string& units, const std::u16string& key) {
  // The key must not be empty, or the remainder divides by zero; both callers refuse an empty key.
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(units[i] ^ key[i % key.size()]);
}

bool CopyOut(const std::u16string& text, LPTSTR output, WORD maxCount) {
  if (text.size() + 1 > maxCount) return false;
  text.copy(output, text.size());
  output[text.size()] = 0;
  return true;
}

}  // namespace

std::u16string CEncrypt::GetScrambleKey() { return GetProfileText(u"Quilstone", u"ScrambleKey", DEFAULT_SCRAMBLE_KEY); }

bool CEncrypt::MD5Encrypt(LPCTSTR source, TCHAR result[33]) {
  if (source == nullptr || result == nullptr) return false;
  const std::u16string digest = CMD5::PasswordDigest(source);
  digest.copy(result, 32);
  result[32] = 0;
  return true;
}

bool CEncrypt::XorEncrypt(LPCTSTR source, LPTSTR output, WORD maxCount) {
  if (output == nullptr || maxCount == 0) return false;
  output[0] = 0;
  std::u16string units(source ? source : u"");
  const std::u16string key = GetScrambleKey();
  if (units.size() > XOR_TEXT_MAX || key.empty()) return false;
  Scramble(units, key);
  // Passed with its size, since a unit equal to its key unit scrambles to 0. 32 units are 64
  // bytes, sealed to 105, so 210 digits and a NUL.
  const std::u16string token = CDataProtection::ProtectData(units.data(), units.size() * sizeof(char16_t));
  std::fill(units.begin(), units.end(), u'\0');
  return !token.empty() && CopyOut(token, output, maxCount);
}

bool CEncrypt::XorCrevasse(LPCTSTR scrambled, LPTSTR output, WORD maxCount) {
  if (output == nullptr || maxCount == 0) return false;
  output[0] = 0;
  const std::u16string key = GetScrambleKey();
  std::vector<BYTE> data;
  if (scrambled == nullptr || key.empty() || !CDataProtection::UnprotectData(scrambled, data) ||
      data.size() % sizeof(char16_t) != 0) {
    return false;
  }
  std::u16string units(data.size() / sizeof(char16_t), u'\0');
  if (!data.empty()) std::memcpy(units.data(), data.data(), data.size());
  std::fill(data.begin(), data.end(), BYTE{0});
  Scramble(units, key);
  const bool copied = CopyOut(units, output, maxCount);
  std::fill(units.begin(), units.end(), u'\0');
  return copied;
}
