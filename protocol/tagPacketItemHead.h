#pragma once
// The head of one trailing item {size, type, data} behind a fixed record.

#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)
struct tagPacketItemHead {
  WORD wDataSize;
  WORD wDataDescribe;
};
#pragma pack(pop)
static_assert(sizeof(tagPacketItemHead) == 4);
