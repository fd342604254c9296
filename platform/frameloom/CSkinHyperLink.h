#pragma once
// A line of text that acts as a link: drawn in the skin's link colour
// (underlined unless turned off), lit while the mouse is over it, with a
// hand cursor. A click opens its address, when it has one, and then tells
// the parent with WM_COMMAND (its id, BN_CLICKED). Only http:// and
// https:// addresses are ever opened.

#include "platform/mfc/CStatic.h"

class CSkinHyperLink : public CStatic {
public:
  // Hands an address to the browser; true when it was taken.
  using LinkOpener = bool (*)(LPCTSTR url);

  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetHyperLinkUrl(LPCTSTR url) { m_strUrl = url ? url : u""; }
  void SetBackGroundColor(COLORREF color);
  void SetUnderLine(bool underline);
  bool IsHovering() const { return m_bHovering; }

  // Opens a web address through the opener; false, without calling it, for
  // anything but an http:// or https:// address.
  static bool OpenHyperLink(LPCTSTR url);
  // The test seam: replaces the opener (null restores the browser) and
  // returns the previous one.
  static LinkOpener SetLinkOpener(LinkOpener opener);

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
  CString m_strUrl;
  COLORREF m_back = CLR_INVALID;    // CLR_INVALID: the skin's background
  COLORREF m_normal = CLR_INVALID;  // CLR_INVALID: the skin's link colour
  COLORREF m_hover = CLR_INVALID;
  bool m_bUnderLine = true;
  bool m_bHovering = false;
  bool m_bPressed = false;
};
