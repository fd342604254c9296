#include "image/PictorelLibrary.h"

PictorelLibrary PictorelLibrary::s_library;

PictorelLibrary::PictorelLibrary() {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) != Gdiplus::Ok)
    m_gdiplusToken = 0;
}

PictorelLibrary::~PictorelLibrary() {
  if (m_gdiplusToken != 0)
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

ULONG_PTR PictorelLibrary::GdiplusToken() { return s_library.m_gdiplusToken; }
