#pragma once
// The demo window's picture: fills, shapes, pens, a picture drawn keyed and
// blended, and Chinese and Latin text, laid out in the client rectangle.

#include "platform/mfc/CDC.h"

void DrawDemoScene(CDC* dc, const RECT& client);
