#pragma once
// Fixed pixel places of a dialog's controls, applied after the template
// made them, so that the layout does not depend on the dialog unit.

#include "platform/mfc/CWnd.h"

struct tagControlPlace {
  int id;
  int x, y, cx, cy;
};

// Moves each existing control of `dialog` to its place and gives it the
// skin's default font.
template <std::size_t N>
void PlaceControls(CWnd& dialog, const tagControlPlace (&places)[N]) {
  PlaceControls(dialog, places, N);
}
void PlaceControls(CWnd& dialog, const tagControlPlace* places, std::size_t count);
