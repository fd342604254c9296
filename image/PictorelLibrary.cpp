/*
 * Defines the one static object whose m_gdiplus member supplies the GDI+ token.
 */
#include "image/PictorelLibrary.h"

PictorelLibrary PictorelLibrary::s_library;

PictorelLibrary::PictorelLibrary() = default;

PictorelLibrary::~PictorelLibrary() = default;

ULONG_PTR PictorelLibrary::GdiplusToken() { return s_library.m_gdiplus.Token(); }
