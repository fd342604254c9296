#pragma once
// A combo box drawn by the skin: a white field in a one-pixel frame (which
// may be turned off) and a drop button at the right. The button is a skin
// face with an arrow, or a picture of four cells side by side (normal,
// hover, pressed, disabled) given by SetButtonImage.

#include "platform/atl/CImage.h"
#include "platform/mfc/CComboBox.h"

class CSkinComboBox : public CComboBox {
public:
  enum ButtonCell { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kCellCount = 4 };

  // Bitmap `bitmapId` of `module`, whose cells are `cellSize` each (the
  // picture's height is the cell's when cellSize.cy is 0). False when the
  // bitmap is missing.
  bool SetButtonImage(HINSTANCE module, UINT bitmapId, CSize cellSize);
  bool HasButtonImage() const { return !m_button.IsNull(); }
  void SetDrawBorder(bool draw);
  // The drop button in client coordinates and the cell it shows now.
  CRect GetButtonRect() const;
  ButtonCell GetButtonCell() const;

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  // The field left of the button; a plain combo's edit paints its own.
  virtual void DrawField(CDC* dc, const CRect& field);

private:
  void DrawButton(CDC* dc, const CRect& rect, ButtonCell cell);

  CImage m_button;
  CSize m_cellSize{0, 0};
  bool m_bDrawBorder = true;
  bool m_bHovering = false;
};
