#pragma once
// An edit drawn in the skin's colours: its text and background from the
// enabled or the disabled colour set, and a one-pixel frame (which may be
// turned off) lit while the edit has the focus or the mouse.

#include "platform/mfc/CEdit.h"

class CSkinEdit : public CEdit {
public:
  CSkinEdit();
  ~CSkinEdit() override;

  // CLR_INVALID keeps the skin's colour of that part.
  void SetEnableColor(COLORREF text, COLORREF back, COLORREF border);
  void SetDisableColor(COLORREF text, COLORREF back, COLORREF border);
  void SetDrawBorder(bool draw);
  // The colours the edit shows now.
  COLORREF GetCurrentTextColor() const;
  COLORREF GetCurrentBackColor() const;
  COLORREF GetCurrentBorderColor() const;

protected:
  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Drawn over the edit after it painted itself.
  virtual void DrawOverlay(CDC* dc, const CRect& client);
  bool IsLit() const { return m_bHovering || m_bFocused; }

private:
  struct ColorSet {
    COLORREF text = CLR_INVALID, back = CLR_INVALID, border = CLR_INVALID;
  };

  ColorSet m_enable;
  ColorSet m_disable;
  HBRUSH m_backBrush = nullptr;
  COLORREF m_brushColor = CLR_INVALID;
  bool m_bDrawBorder = true;
  bool m_bHovering = false;
  bool m_bFocused = false;
};
