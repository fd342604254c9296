#pragma once
// A hall chat request (3,221) as a client sends it: the head, then the text
// with its NUL.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/HallChatRecords.h"

inline std::vector<BYTE> HallLineRequest(const std::u16string& text) {
  std::vector<BYTE> record(offsetof(tagHallChatRequest, szChatMessage));
  const tagHallChatRequest head{CHAT_CHANNEL_HALL, WORD(text.size() + 1), 0, 0, {}};
  std::memcpy(record.data(), &head, record.size());
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
  record.insert(record.end(), {0, 0});
  return record;
}
