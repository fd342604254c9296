#pragma once
// The user-order parser, created from the "Rosterly" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/rosterly/IPlazaRosterly.h"

class CUserOrderParserHelper : public CTempldateHelper<IUserOrderParser> {
public:
  CUserOrderParserHelper()
      : CTempldateHelper(IID_IUserOrderParser, VER_IUnknownEx, "CreateUserOrderParser", u"Rosterly.dll") {}
};
