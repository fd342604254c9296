#pragma once
// Picture loading in the OLE manner, decoded and drawn by the GDI+ stand-in.

#include "platform/com/IPicture.h"
#include "platform/com/IStream.h"

// Decodes the stream from its position to its end (a picture file: GIF,
// PNG, JPEG, BMP) into a picture offering IPicture. The size (the caller's
// count of the picture's bytes) and the palette ownership flag are taken
// as hints.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL ownPalette, REFIID iid, void** picture);
