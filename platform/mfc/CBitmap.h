/*
 * Wraps an HBITMAP that is stored as the generic m_hObject of the base class. Each creating method
 * hands a fresh GDI handle to Attach and returns its result, so a failed creation shows up as that
 * result.
 */
#pragma once
// A bitmap in the MFC manner; LoadBitmap reads the current resource module.

#include "platform/mfc/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCWSTR name);
  int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }

  operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap) { return TemporaryFor<CBitmap>(reinterpret_cast<HGDIOBJ>(bitmap)); }
};
