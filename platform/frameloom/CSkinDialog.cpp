/*
 * Replaces a dialog's system frame with one painted in the client area, and handles the mouse work
 * that the system caption would have done. OnPaint draws background, caption and border, then
 * calls OnDrawClientArea for derived dialogs. A left press starts either a close click or a window
 * drag; both hold the mouse capture, and OnLButtonUp or a loss of capture ends them. The hot and
 * pressed flags steer the close button's colours, so changing them goes along with invalidating
 * its rectangle.
 */
#include "platform/frameloom/CSkinDialog.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CPaintDC.h"

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL CSkinDialog::OnInitDialog() {
  // The skin draws the frame; the window system shows none of its own.
  ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
  return CDialog::OnInitDialog();
}

COLORREF CSkinDialog::GetBackColor() { return CSkinResourceManager::GetInstance()->GetBackColor(); }

COLORREF CSkinDialog::GetTextColor() { return CSkinResourceManager::GetInstance()->GetTextColor(); }

CRect CSkinDialog::GetCloseButtonRect() const {
  CRect client;
  GetClientRect(&client);
  // (28 - 20) / 2 = 4, so in a client 300 wide the button covers x 274 to 294 and y 4 to 24.
  const int top = (kCaptionHeight - kCloseButtonSize) / 2;
  return CRect(client.right - 6 - kCloseButtonSize, top, client.right - 6, top + kCloseButtonSize);
}

void CSkinDialog::ShowCloseButton(bool shown) {
  if (shown == m_bCloseShown) return;
  m_bCloseShown = shown;
  // Clearing both flags keeps a button that is shown again later from appearing hot or pressed.
  m_bCloseHot = m_bClosePressed = false;
  if (m_hWnd) {
    const CRect close = GetCloseButtonRect();
    InvalidateRect(&close, FALSE);
  }
}

void CSkinDialog::OnDrawClientArea(CDC*, int, int) {}

// OnPaint covers the full client with the background colour, so no separate erase is needed.
BOOL CSkinDialog::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinDialog::DrawCaption(CDC* dc, const CRect& client) {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  // A soft vertical gradient from the light to the deep caption colour.
  const COLORREF top = skin->GetCaptionLightColor();
  const COLORREF bottom = skin->GetCaptionColor();
  for (int y = 0; y < kCaptionHeight; ++y) {
    // Multiplying before dividing keeps the integer steps fine: from 200 to 100, row 9 gives 200 -
    // 900 / 27 = 167. Row 0 gives exactly the top colour and row 27 exactly the bottom one.
    const auto mix = [&](int a, int b) { return a + (b - a) * y / (kCaptionHeight - 1); };
    dc->FillSolidRect(client.left, y, client.Width(), 1,
                      RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                          mix(GetBValue(top), GetBValue(bottom))));
  }
  CString title;
  GetWindowText(title);
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetBoldFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(skin->GetCaptionTextColor());
  // The title ends 6 pixels before the close button, or 10 pixels from the edge when there is
  // none; longer text gets an ellipsis.
  CRect text(client.left + 10, 0, m_bCloseShown ? GetCloseButtonRect().left - 6 : client.right - 10, kCaptionHeight);
  dc->DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  ::SelectObject(dc->m_hDC, oldFont);
  if (!m_bCloseShown) return;

  const CRect close = GetCloseButtonRect();
  if (m_bCloseHot || m_bClosePressed)
    dc->FillSolidRect(&close, m_bClosePressed ? RGB(176, 48, 48) : RGB(214, 72, 72));
  // The cross: two diagonals, two pixels thick.
  const int inset = 6;
  // With a 20-pixel button and an inset of 6, i runs from 0 to 7, giving eight rows.
  for (int i = 0; i <= close.Width() - 2 * inset - 1; ++i) {
    dc->FillSolidRect(close.left + inset + i, close.top + inset + i, 2, 1, RGB(255, 255, 255));
    dc->FillSolidRect(close.right - inset - 2 - i, close.top + inset + i, 2, 1, RGB(255, 255, 255));
  }
}

void CSkinDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  dc.FillSolidRect(&client, skin->GetBackColor());
  DrawCaption(&dc, client);
  CBrush border(skin->GetBorderColor());
  dc.FrameRect(&client, &border);
  // The saved state undoes the font, colours and whatever else OnDrawClientArea selects into the
  // DC.
  const int saved = dc.SaveDC();
  ::SelectObject(dc.m_hDC, skin->GetDefaultFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(skin->GetTextColor());
  OnDrawClientArea(&dc, client.Width(), client.Height());
  dc.RestoreDC(saved);
}

HBRUSH CSkinDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // Labels and button-type controls get the dialog's own background brush, so they blend into it;
  // other kinds, such as edits and lists, go to the base class.
  if (ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_BTN) {
    const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(skin->GetBackColor());
    dc->SetTextColor(skin->GetTextColor());
    return skin->GetBackBrush();
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CSkinDialog::SetCloseHot(bool hot) {
  // Mouse moves call this constantly, so an unchanged state must not cause a repaint.
  if (hot == m_bCloseHot) return;
  m_bCloseHot = hot;
  const CRect close = GetCloseButtonRect();
  InvalidateRect(&close, FALSE);
}

void CSkinDialog::OnLButtonDown(UINT flags, CPoint point) {
  // The close button lies inside the caption band, so it has to be tested before the drag case.
  if (m_bCloseShown && GetCloseButtonRect().PtInRect(point)) {
    m_bClosePressed = true;
    // The capture brings the button release here even when the mouse has left the button or the
    // window.
    SetCapture();
    const CRect close = GetCloseButtonRect();
    InvalidateRect(&close, FALSE);
    return;
  }
  if (point.y < kCaptionHeight) {
    m_bDragging = true;
    m_ptDragStart = point;
    // Screen coordinates are needed because client coordinates shift along with the moving window.
    ClientToScreen(&m_ptDragStart);
    GetWindowRect(&m_rcDragWindow);
    SetCapture();
    return;
  }
  CDialog::OnLButtonDown(flags, point);
}

void CSkinDialog::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&track) != FALSE;
  }
  if (m_bDragging) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // The position comes from the start of the drag, not from the last move, so errors cannot add
    // up: window left 300, press at 500 and mouse now at 520 give 320.
    const int x = m_rcDragWindow.left + screen.x - m_ptDragStart.x;
    const int y = m_rcDragWindow.top + screen.y - m_ptDragStart.y;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  SetCloseHot(m_bCloseShown && GetCloseButtonRect().PtInRect(point) != FALSE);
  CDialog::OnMouseMove(flags, point);
}

void CSkinDialog::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bClosePressed) {
    // The flag is cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED and so runs
    // OnCaptureChanged.
    m_bClosePressed = false;
    ReleaseCapture();
    const CRect close = GetCloseButtonRect();
    InvalidateRect(&close, FALSE);
    // Releasing outside the button abandons the click. The command is sent last, since its handler
    // may end the dialog.
    if (close.PtInRect(point)) SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (m_bDragging) {
    m_bDragging = false;
    ReleaseCapture();
    return;
  }
  CDialog::OnLButtonUp(flags, point);
}

void CSkinDialog::OnMouseLeave() {
  m_bTracking = false;
  SetCloseHot(false);
  CDialog::OnMouseLeave();
}

// Losing the capture to another window ends a drag or a close press that would otherwise wait for
// a release that may not arrive here.
void CSkinDialog::OnCaptureChanged(CWnd* wnd) {
  m_bDragging = false;
  m_bClosePressed = false;
  CDialog::OnCaptureChanged(wnd);
}

LRESULT CSkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
  // The base class has stored the new text by now, so the repaint of the caption band reads the
  // new title.
  if (message == WM_SETTEXT && m_hWnd) {
    CRect caption;
    GetClientRect(&caption);
    caption.bottom = kCaptionHeight;
    InvalidateRect(&caption, FALSE);
  }
  return result;
}
