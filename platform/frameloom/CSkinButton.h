#pragma once
// A button drawn by the skin. Given a picture (SetButtonImage), the picture
// is a strip of four cells side by side: normal, hover, pressed, disabled.
// Without one, a rounded face in the skin's colours with the window text.

#include "platform/atl/CImage.h"
#include "platform/mfc/CButton.h"

class CSkinButton : public CButton {
public:
  enum ButtonCell { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kCellCount = 4 };

  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassWindow(HWND hwnd);

  // The picture from bitmap resource `bitmapId` of `module`. With
  // `fitToImage` the button takes the size of one cell; with `renderImage`
  // the picture is re-tinted to the skin colour. False when not found.
  bool SetButtonImage(UINT bitmapId, HINSTANCE module, bool fitToImage = true, bool renderImage = false);
  // The PNG resource `pngName` when the module has it, else bitmap
  // `bitmapId`.
  bool SetButtonImage(UINT bitmapId, LPCTSTR pngName, HINSTANCE module, bool fitToImage = true,
                      bool renderImage = false);
  bool HasButtonImage() const { return !m_image.IsNull(); }
  CSize GetCellSize() const;
  // The cell the button shows now. SetState(TRUE) holds the button down
  // (the pressed cell) until SetState(FALSE) or the next click.
  ButtonCell GetCurrentCell() const;

  void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  bool TakeImage(bool fitToImage, bool renderImage);
  void DrawFace(CDC* dc, const CRect& rect, ButtonCell cell);

  CImage m_image;
  bool m_bHovering = false;
};
