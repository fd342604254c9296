#pragma once
// The receiver of one mission's link events. Slots in order: the link
// event, the shut event, the read event, then the destructor.

#include "platform/win32/WinTypes.h"

// OnMissionClosed reasons besides 1 (closed by a conclude).
constexpr BYTE MISSION_CLOSED_CONCLUDE = 1;
constexpr BYTE MISSION_CLOSED_REMOTE = 2;
constexpr BYTE MISSION_CLOSED_ERROR = 3;
constexpr BYTE MISSION_CLOSED_BAD_DATA = 4;

class IMissionSocketSink {
public:
  // 0: the link is up, send the pending request(s); otherwise it failed.
  virtual bool OnMissionConnected(INT nErrorCode) = 0;
  virtual bool OnMissionClosed(BYTE cbShutReason) = 0;
  // dwCommand = main | sub << 16; false when the size is wrong for it.
  virtual bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) = 0;
  virtual ~IMissionSocketSink() = default;
};
