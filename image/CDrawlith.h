#pragma once
// The binding to the optional drawing engine: decided once when the library
// is loaded. Without the engine module every image and text class draws
// with GDI.

#include "image/ID2DInterface.h"

class CWnd;

class CDrawlith {
public:
  CDrawlith(const CDrawlith&) = delete;
  CDrawlith& operator=(const CDrawlith&) = delete;

  // The engine, or null when it is not there.
  static ID2DInterface* GetDrawlith();
  static bool BeginDraw(CWnd* owner);
  static bool EndDraw(CWnd* owner);

private:
  CDrawlith();
  ~CDrawlith();

  HMODULE m_hModule = nullptr;
  ID2DInterface* m_pEngine = nullptr;

  static CDrawlith m_Object;
};
