#pragma once
// Per-user protection of small secrets: data sealed (XSalsa20-Poly1305)
// with a random key of the user's, kept in the settings folder as
// "userkey.bin" with mode 0600 and made on first use. A token is
// hexadecimal text: a format byte (1), the 24-byte nonce, then the sealed
// data. A token that is damaged, not a token, or made with another key
// opens as nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinTypes.h"

class CDataProtection {
public:
  // Empty when the key cannot be read or made.
  static std::u16string ProtectData(const void* data, std::size_t size);
  static bool UnprotectData(std::u16string_view token, std::vector<BYTE>& data);

  // The same for a UTF-16 text; a token that does not open gives "".
  static std::u16string ProtectText(std::u16string_view text);
  static std::u16string UnprotectText(std::u16string_view token);

  static std::string GetKeyFilePath();
};
