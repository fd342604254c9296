#pragma once
// The face item control, created from the "Facelore" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/facelore/IFaceItemControl.h"

class CFaceItemControlHelper : public CTempldateHelper<IFaceItemControl> {
public:
  CFaceItemControlHelper()
      : CTempldateHelper(IID_IFaceItemControl, VER_IUnknownEx, "CreateFaceItemControl", u"Facelore.dll") {}
};
