#pragma once
// A dialog drawn by the skin: a caption band with the window text and a
// close button, a one-pixel border and the skin's background. The window
// is moved by dragging its caption; the close button acts as Cancel.
// Derived dialogs paint their own client parts in OnDrawClientArea, after
// the skin has drawn its own. Controls of a template are placed below the
// caption height.

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"

class CSkinDialog : public CDialog {
public:
  static constexpr int kCaptionHeight = 28;
  static constexpr int kCloseButtonSize = 20;

  explicit CSkinDialog(UINT templateId, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // The close button in client coordinates.
  CRect GetCloseButtonRect() const;
  // Dialogs with a close button of their own turn the skin's one off.
  void ShowCloseButton(bool shown);
  bool IsCloseButtonShown() const { return m_bCloseShown; }
  // Colours of the skin's dialogs.
  static COLORREF GetBackColor();
  static COLORREF GetTextColor();

protected:
  virtual void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight);

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnCaptureChanged(CWnd* wnd) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void DrawCaption(CDC* dc, const CRect& client);
  void SetCloseHot(bool hot);

  bool m_bDragging = false;
  CPoint m_ptDragStart;    // screen point of the press
  CRect m_rcDragWindow;    // window rectangle at the press
  bool m_bCloseShown = true;
  bool m_bCloseHot = false;
  bool m_bClosePressed = false;
  bool m_bTracking = false;
};
