/*
 * Decodes little-endian UTF-16 and refuses a record that does not end exactly where its text does,
 * so a longer one fails too.
 */
#include "service/ChatText.h"

bool ReadChatText(const std::vector<BYTE>& data, std::size_t offset, std::size_t arrayChars, WORD length,
                  std::u16string& text) {
  if (length == 0 || length > arrayChars || data.size() != offset + 2u * length) return false;
  text.clear();
  for (WORD i = 0; i + 1 < length; ++i) {
    const char16_t c = char16_t(data[offset + 2 * i] | (data[offset + 2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return true;
}
