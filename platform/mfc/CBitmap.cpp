/*
 * Obtains bitmaps from GDI, either compatible with a given device context or loaded from the
 * current resource module, and leaves ownership to the base class's Attach.
 */
#include "platform/mfc/CBitmap.h"

#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/WinResource.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc && Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height));
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEW(id)); }

BOOL CBitmap::LoadBitmap(LPCWSTR name) { return Attach(::LoadBitmapW(AfxGetResourceHandle(), name)); }
