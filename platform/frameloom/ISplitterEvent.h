#pragma once
// The receiver of a skinned splitter's moves.

#include "platform/win32/WinTypes.h"

class ISplitterEvent {
public:
  // The splitter `uControlID` was dragged to a new place; the position is
  // its left and top edge in its parent's client coordinates.
  virtual void OnSplitterEvent(UINT uControlID, INT nXPos, INT nYPos) = 0;

protected:
  ~ISplitterEvent() = default;
};
