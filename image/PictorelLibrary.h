#pragma once
// The library's entry: GDI+ runs from the moment the library is loaded
// until it is unloaded, for every picture user in the process.

#include "platform/gdiplus/GdiplusTypes.h"

class PictorelLibrary {
public:
  PictorelLibrary(const PictorelLibrary&) = delete;
  PictorelLibrary& operator=(const PictorelLibrary&) = delete;

  // The start-up token; 0 when GDI+ did not start.
  static ULONG_PTR GdiplusToken();

private:
  PictorelLibrary();
  ~PictorelLibrary();

  ULONG_PTR m_gdiplusToken = 0;

  static PictorelLibrary s_library;
};
