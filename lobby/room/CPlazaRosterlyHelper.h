#pragma once
// The room's user manager, created from the "Rosterly" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/rosterly/IPlazaRosterly.h"

class CPlazaRosterlyHelper : public CTempldateHelper<IPlazaRosterly> {
public:
  CPlazaRosterlyHelper()
      : CTempldateHelper(IID_IPlazaRosterly, VER_IUnknownEx, "CreatePlazaRosterly", u"Rosterly.dll") {}
};
