#pragma once
// The logo item control, created from the "Facelore" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/facelore/ILogoItemControl.h"

class CLogoItemControlHelper : public CTempldateHelper<ILogoItemControl> {
public:
  CLogoItemControlHelper()
      : CTempldateHelper(IID_ILogoItemControl, VER_IUnknownEx, "CreateLogoItemControl", u"Facelore.dll") {}
};
