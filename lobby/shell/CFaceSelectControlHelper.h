#pragma once
// The face picker, created from the "Facelore" module.

#include "lobby/base/CTempldateHelper.h"
#include "platform/facelore/IFaceSelectControl.h"

class CFaceSelectControlHelper : public CTempldateHelper<IFaceSelectControl> {
public:
  CFaceSelectControlHelper()
      : CTempldateHelper(IID_IFaceSelectControl, VER_IUnknownEx, "CreateFaceSelectControl", u"Facelore.dll") {}
};
