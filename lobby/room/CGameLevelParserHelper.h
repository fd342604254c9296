#pragma once
// The room's level parser, created from the "Rosterly" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/rosterly/IPlazaRosterly.h"

class CGameLevelParserHelper : public CTempldateHelper<IGameLevelParser> {
public:
  CGameLevelParserHelper()
      : CTempldateHelper(IID_IGameLevelParser, VER_IUnknownEx, "CreateGameLevelParser", u"Rosterly.dll") {}
};
