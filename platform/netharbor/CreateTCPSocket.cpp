/*
 * Defines the module's creation function, which hands out CTCPSocket objects.
 */
#include "platform/netharbor/CTCPSocket.h"
#include "platform/win32/ComponentFactory.h"

KESTRIMO_COMPONENT_CREATOR(CreateTCPSocket, CTCPSocket)
