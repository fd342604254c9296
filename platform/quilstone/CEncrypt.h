#pragma once
// The password digest and the scrambling of a remembered password.
//
// XorEncrypt scrambles each UTF-16 unit of the password with the unit of
// the scramble key at the same place (the key repeats), then seals the
// result with the user's key (CDataProtection), so that the password is
// never stored in the clear. The scramble key is the setting "ScrambleKey"
// of the program profile's section "Quilstone"; DEFAULT_SCRAMBLE_KEY when
// the setting is missing.

#include <string>

#include "platform/win32/WinTypes.h"

class CEncrypt {
public:
  // Passwords are at most this long: they are read back into 33 characters.
  static constexpr std::size_t XOR_TEXT_MAX = 32;
  static constexpr const char16_t* DEFAULT_SCRAMBLE_KEY = u"Brightwold-Quilstone-5E21";

  // The MD5 digest of the text (CMD5::PasswordDigest): 32 hexadecimal
  // characters and a NUL.
  static bool MD5Encrypt(LPCTSTR source, TCHAR result[33]);

  // The scrambled text, NUL-terminated, in an area of maxCount characters
  // (the text needs 210 for a password of 32 characters; give 512). False,
  // with an empty output, for a password over XOR_TEXT_MAX characters or an
  // area too small.
  static bool XorEncrypt(LPCTSTR source, LPTSTR output, WORD maxCount);
  // The password back; false, with an empty output, for a text that was not
  // scrambled here with this user's key and this scramble key.
  static bool XorCrevasse(LPCTSTR scrambled, LPTSTR output, WORD maxCount);

  static std::u16string GetScrambleKey();
};
