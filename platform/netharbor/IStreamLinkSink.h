#pragma once
// Receiver of one stream link's events, called on the UI thread from the
// loop, never from inside the link's own calls.

#include "platform/netharbor/WireFormat.h"

// Why a link ended. The owner's own close is never reported.
constexpr BYTE LINK_CLOSED_BY_OWNER = 1;
constexpr BYTE LINK_CLOSED_BY_PEER = 2;
constexpr BYTE LINK_CLOSED_ERROR = 3;
constexpr BYTE LINK_CLOSED_BAD_DATA = 4;

class IStreamLinkSink {
public:
  // 0 when the link is up; else an errno value or LINK_ERROR_RESOLVE.
  virtual void OnLinkConnected(int error) = 0;
  // One whole unit; false refuses it and closes the link as bad data.
  virtual bool OnLinkUnit(const tagUnitHead& head, const BYTE* data, WORD size) = 0;
  virtual void OnLinkClosed(BYTE reason) = 0;

protected:
  ~IStreamLinkSink() = default;
};
