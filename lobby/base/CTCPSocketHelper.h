#pragma once
// The room's TCP socket, created from the "Netharbor" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/netharbor/ITCPSocket.h"

class CTCPSocketHelper : public CTempldateHelper<ITCPSocket> {
public:
  CTCPSocketHelper() : CTempldateHelper(IID_ITCPSocket, VER_IUnknownEx, "CreateTCPSocket", u"Netharbor.dll") {}
};
