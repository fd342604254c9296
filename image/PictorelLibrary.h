#pragma once
// The library's entry: GDI+ runs from the moment the library is loaded
// until it is unloaded, for every picture user in the process.

#include "platform/gdiplus/GdiplusSession.h"

class PictorelLibrary {
public:
  PictorelLibrary(const PictorelLibrary&) = delete;
  PictorelLibrary& operator=(const PictorelLibrary&) = delete;

  // The start-up token; 0 when GDI+ did not start.
  static ULONG_PTR GdiplusToken();

private:
  PictorelLibrary();
  ~PictorelLibrary();

  GdiplusSession m_gdiplus;

  static PictorelLibrary s_library;
};
