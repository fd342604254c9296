#pragma once
// Told by the face picker window when the user picks a system face.

#include "platform/win32/WinTypes.h"

class IFaceItemSelectEvent {
public:
  virtual void OnEventFaceSelect(WORD faceID) = 0;  // 0

protected:
  ~IFaceItemSelectEvent() = default;
};
