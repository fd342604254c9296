#pragma once
// Text in a font of the caller's choosing: drawn by the engine on the
// owner's surface when the engine is there (breaking lines itself), else
// with GDI on the given DC.

#include "platform/mfc/CFont.h"

class CDC;
class CWnd;

class CDFontEx {
public:
  CDFontEx() = default;
  ~CDFontEx();
  CDFontEx(const CDFontEx&) = delete;
  CDFontEx& operator=(const CDFontEx&) = delete;

  void CreateFontW(CWnd* owner, LPCWSTR face, int height, int weight);
  void DeleteFont();

  // The width the engine's line breaking counts for c.
  static int GetCharLength(WCHAR c, int height);

  void DrawTextW(CDC* dc, LPCWSTR text, RECT* rect, COLORREF color, UINT format);
  void DrawTextW(CDC* dc, LPCWSTR text, int x, int y, COLORREF color, UINT format);
  // One-shot draws in the face "宋体".
  static void DrawTextW(CWnd* owner, CDC* dc, int height, int weight, LPCWSTR text, RECT* rect, COLORREF color,
                        UINT format);
  static void DrawTextW(CWnd* owner, CDC* dc, int height, int weight, LPCWSTR text, int x, int y, COLORREF color,
                        UINT format);

private:
  void DrawInRectGdi(CDC* dc, LPCWSTR text, RECT* rect, COLORREF color, UINT format);
  void DrawAtGdi(CDC* dc, LPCWSTR text, int x, int y, COLORREF color, UINT format);
  void DrawInRectEngine(LPCWSTR text, const RECT& rect, COLORREF color, UINT format);
  int LogicalHeight() const;

  CWnd* m_pOwner = nullptr;
  CFont m_Font;
  int m_nEngineFont = 0;
  int m_nHeight = 0;
};
