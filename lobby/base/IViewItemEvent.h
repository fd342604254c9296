#pragma once
// Told by the view tab bar when a tab becomes active.

#include "platform/win32/WinTypes.h"

class IViewItemEvent {
public:
  virtual void OnViewItemActive(WORD index, void* data, BYTE type) = 0;

protected:
  ~IViewItemEvent() = default;
};
