#pragma once
// The password-strength bar of the account windows: a picture of two rows
// (the empty bar above, the lit bar below) of three equal columns. The
// empty row is drawn whole, then the lit column of the level over its third.

#include "image/CPngImage.h"

void DrawPasswordLevel(CDC* dc, CPngImage& picture, POINT at, BYTE level);
