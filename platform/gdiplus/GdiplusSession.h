#pragma once
// GDI+ runs while a session lives: a library that draws through GDI+
// keeps one for as long as it is loaded.

#include "platform/gdiplus/GdiplusTypes.h"

class GdiplusSession {
public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok)
      m_token = 0;
  }
  ~GdiplusSession() {
    if (m_token != 0)
      Gdiplus::GdiplusShutdown(m_token);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  // The start-up token; 0 when GDI+ did not start.
  ULONG_PTR Token() const { return m_token; }

private:
  ULONG_PTR m_token = 0;
};
