#pragma once
// MD5 message digest, fed in pieces. Used for the password digest that the
// client sends and the servers check.

#include <array>
#include <cstddef>
#include <string>

#include "platform/win32/WinTypes.h"

class CMD5 {
public:
  CMD5();
  void Update(const void* data, std::size_t size);
  // The 16 digest bytes; the object is spent afterwards.
  std::array<BYTE, 16> Final();

  // 32 lowercase hexadecimal characters of the digest of data.
  static std::string HexDigest(const void* data, std::size_t size);
  // The password digest: MD5 of the UTF-8 bytes of the text, as 32
  // lowercase hexadecimal UTF-16 characters.
  static std::u16string PasswordDigest(const std::u16string& password);

private:
  void Block(const BYTE* block);

  std::array<DWORD, 4> m_State;
  std::array<BYTE, 64> m_Pending{};
  std::size_t m_nPending = 0;
  ULONGLONG m_nTotal = 0;
};
