#pragma once
// The custom logo editor: the 48 x 48 picture shown enlarged, one cell per
// pixel. The left button paints cells in the current colour (pressed and
// dragged too); the right button picks the next colour of the palette. The
// editor is empty (IsNull) until a picture is given or a cell is painted;
// each change is reported to the event sink.

#include <array>

#include "platform/facelore/CustomFacePicture.h"
#include "platform/facelore/IImageEditorEvent.h"
#include "platform/mfc/CWnd.h"

class CLogoItemCustomWnd : public CWnd {
public:
  static constexpr int CELL_SIZE = 8;
  static constexpr int PALETTE_COUNT = 8;

  CLogoItemCustomWnd();
  ~CLogoItemCustomWnd() override;

  void SetImageEditorEvent(IImageEditorEvent* sink) { m_pImageEditorEvent = sink; }
  // Starts from a picture (48 x 48, rows from the top).
  void SetEditImage(const DWORD* pixels);
  bool IsNull() const { return m_bNull; }
  DWORD GetCurrentColor() const;
  // Draws the picture at (x, y) in cx x cy; false when empty.
  bool DrawEditImage(CDC* dc, int x, int y, int cx, int cy) const;
  // Paints one cell (a client point) in the current colour.
  bool PaintCell(CPoint point);

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;

private:
  void Changed();

  std::array<DWORD, CUSTOM_PICTURE_PIXELS> m_Pixels{};
  bool m_bNull = true;
  bool m_bPainting = false;
  int m_nColorIndex = 0;
  IImageEditorEvent* m_pImageEditorEvent = nullptr;
};
