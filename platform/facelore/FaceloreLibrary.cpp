// GDI+ runs while the face library is loaded: its controls load and draw
// their pictures through it.

#include "platform/gdiplus/GdiplusSession.h"

namespace {

const GdiplusSession s_gdiplus;

}  // namespace
