#pragma once
// The GDI+ stand-in: pictures (PNG, GIF frames, JPEG, BMP), attributes and
// drawing onto device contexts.

#include "platform/gdiplus/Bitmap.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageAttributes.h"
