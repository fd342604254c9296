/*
 * Binds each of the three creation functions declared in IPlazaRosterly.h to its class, through
 * one shared macro.
 */
#include "platform/rosterly/CGameLevelParser.h"
#include "platform/rosterly/CPlazaRosterly.h"
#include "platform/rosterly/CUserOrderParser.h"
#include "platform/win32/ComponentFactory.h"

KESTRIMO_COMPONENT_CREATOR(CreatePlazaRosterly, CPlazaRosterly)
KESTRIMO_COMPONENT_CREATOR(CreateGameLevelParser, CGameLevelParser)
KESTRIMO_COMPONENT_CREATOR(CreateUserOrderParser, CUserOrderParser)
