/*
 * Runs the bar from three indexes into the page array: the hovered, the pressed and the active
 * button, with INVALID_ITEM for none. The mouse handlers update these and repaint; a release on
 * the button that was pressed goes to SelectPage, which asks the hooks, makes the page's window on
 * first use and swaps the visible page. Painting derives each button's state from the same indexes
 * and leaves the face to DrawItemButton. GetButtonRect is the one source of geometry, so hit
 * testing, drawing and the probe agree.
 */
#include "lobby/base/CPageItemBar.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/win32/ControlProbe.h"

namespace {

constexpr int BUTTON_TOP = 5;
constexpr int BUTTON_GAP = 3;
constexpr int ICON_LEFT = 32;
constexpr int ICON_TOP = 2;
constexpr int TITLE_LEFT = 25;
constexpr int TITLE_TOP = 1;

}  // namespace

CPageItemBar::CPageItemBar(LPCTSTR buttonImage, LPCTSTR logoImage, LPCTSTR iconImage, int buttonRows,
                           bool escapeClosesParent)
    : m_bEscapeClosesParent(escapeClosesParent) {
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageButton.LoadImageW(module, buttonImage);
  m_ImageLogo.LoadImageW(module, logoImage);
  if (iconImage) m_ImageIcon.LoadImageW(module, iconImage);
  if (!m_ImageButton.IsNull()) {
    // One face is a third of the picture's width, so a 300 pixel picture gives 100 pixel buttons.
    // Without a picture both sizes stay 0.
    m_nButtonWidth = m_ImageButton.GetWidth() / 3;
    m_nButtonHeight = m_ImageButton.GetHeight() / (buttonRows > 0 ? buttonRows : 1);
  }
}

CPageItemBar::~CPageItemBar() = default;

int CPageItemBar::OnCreate(LPCREATESTRUCT cs) {
  const int result = CWnd::OnCreate(cs);
  if (result == -1) return result;
  m_cbMouseTracking = 0;
  // Creating the window resets the state and empties the page array, so pages and the item
  // rectangle have to be given after creation.
  m_wPressedItem = m_wHoverItem = m_wActiveItem = INVALID_ITEM;
  m_rcItemRect.SetRectEmpty();
  m_PageArray.RemoveAll();
  return result;
}

bool CPageItemBar::SetItemRect(const CRect& rect) {
  m_rcItemRect = rect;
  for (int i = 0; i < m_PageArray.m_nElementCount; ++i) {
    CDialog* page = m_PageArray.m_pData[i];
    // Pages without a window are skipped; SelectPage places them from m_rcItemRect when it creates
    // them.
    if (page->m_hWnd) page->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
  }
  return true;
}

bool CPageItemBar::InsertPage(CDialog* page) {
  m_PageArray.Add(page);
  if (m_hWnd) RedrawBar();
  return true;
}

int CPageItemBar::FindPage(const CDialog* page) const {
  for (int i = 0; i < m_PageArray.m_nElementCount; ++i) {
    if (m_PageArray.m_pData[i] == page) return i;
  }
  return -1;
}

CDialog* CPageItemBar::GetActivePage() const {
  // INVALID_ITEM is 65535, which fails this comparison, so "no active page" needs no test of its
  // own.
  return m_wActiveItem < m_PageArray.m_nElementCount ? m_PageArray.m_pData[m_wActiveItem] : nullptr;
}

CRect CPageItemBar::GetButtonRect(int index) const {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  const int left = (client.Width() - m_nButtonWidth) / 2;
  // With buttons 30 high, button 2 starts at 5 + 2 * 33 = 71.
  const int top = BUTTON_TOP + index * (m_nButtonHeight + BUTTON_GAP);
  return CRect(left, top, left + m_nButtonWidth, top + m_nButtonHeight);
}

WORD CPageItemBar::HitTestItem(CPoint point) const {
  for (int i = 0; i < m_PageArray.m_nElementCount; ++i) {
    const CRect button = GetButtonRect(i);
    // The right and bottom edges count as inside, unlike in PtInRect. The gap keeps neighbours
    // apart all the same: with a height of 30, button 0 takes y 5 to 35 and button 1 starts at 38.
    if (point.x >= button.left && point.x <= button.right && point.y >= button.top && point.y <= button.bottom) {
      return WORD(i);
    }
  }
  return INVALID_ITEM;
}

// Switches to a page in steps that can each refuse. m_wActiveItem changes only after the last
// refusal point, so on false the old page stays active and visible. Selecting the page that is
// already active returns true without calling a hook.
bool CPageItemBar::SelectPage(CDialog* page) {
  if (!page) return false;
  CDialog* active = GetActivePage();
  if (active == page) return true;
  if (active && !CanLeavePage(active)) return false;
  const int index = FindPage(page);
  if (index < 0) return false;
  // A window made here is kept even if CanEnterPage then refuses, so the next attempt skips
  // creation and OnPageCreated runs once per window made.
  if (!page->m_hWnd) {
    if (!CreatePage(page, GetParent())) return false;
    page->SetWindowPos(nullptr, m_rcItemRect.left, m_rcItemRect.top, m_rcItemRect.Width(), m_rcItemRect.Height(),
                       SWP_NOZORDER);
    OnPageCreated(page);
  }
  if (!CanEnterPage(page)) return false;
  m_wActiveItem = WORD(index);
  // The new page is shown and focused before the old one is hidden, so the focus has already left
  // the old page when it disappears.
  page->ShowWindow(SW_SHOW);
  page->SetFocus();
  if (active && active->m_hWnd) active->ShowWindow(SW_HIDE);
  RedrawBar();
  return true;
}

void CPageItemBar::RedrawBar() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

LRESULT CPageItemBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CWnd::WindowProc(message, wParam, lParam);
  // lParam is used as a pointer to the caller's rows, so the message has to come from within this
  // process.
  auto& rows = *reinterpret_cast<ProbeRows*>(lParam);
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect button = GetButtonRect(i);
    // Probe rows carry screen coordinates, while GetButtonRect gives client ones.
    ClientToScreen(&button);
    rows.push_back({u"item", ProbeRect(button), ProbeNumber(i == m_wActiveItem)});
  }
  return TRUE;
}

BOOL CPageItemBar::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    // WM_CLOSE is posted, not sent, so the parent closes after this key message has been dealt
    // with. Escape is swallowed even when the parent is not to close.
    if (m_bEscapeClosesParent && GetParent()) GetParent()->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

void CPageItemBar::OnMouseMove(UINT flags, CPoint point) {
  const WORD hover = HitTestItem(point);
  // Repainting only on a change of button spares a full redraw for each mouse move.
  if (hover != m_wHoverItem) {
    m_wHoverItem = hover;
    RedrawBar();
  }
  // TME_LEAVE tracking ends with the one WM_MOUSELEAVE it delivers. OnMouseLeave clears the flag
  // so that the next move asks for it again.
  if (!m_cbMouseTracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    if (::TrackMouseEvent(&track)) m_cbMouseTracking = 1;
  }
  CWnd::OnMouseMove(flags, point);
}

void CPageItemBar::OnMouseLeave() {
  if (m_cbMouseTracking) {
    m_cbMouseTracking = 0;
    m_wHoverItem = INVALID_ITEM;
    RedrawBar();
  }
  CWnd::OnMouseLeave();
}

void CPageItemBar::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  // A press may come without a move before it (a click where the mouse was).
  m_wHoverItem = HitTestItem(point);
  if (m_wHoverItem != INVALID_ITEM && m_wHoverItem != m_wActiveItem) {
    // The capture brings the release here even when the mouse has left the bar; otherwise the
    // pressed button could stay drawn as current. A press on the active button starts nothing.
    SetCapture();
    m_wPressedItem = m_wHoverItem;
    RedrawBar();
  }
  CWnd::OnLButtonDown(flags, point);
}

void CPageItemBar::OnLButtonUp(UINT flags, CPoint point) {
  m_wHoverItem = HitTestItem(point);
  // Only a release on the button that took the press selects. Dragging to another button or off
  // the bar cancels the click, since the hit test then gives a different index or INVALID_ITEM.
  if (m_wHoverItem != INVALID_ITEM && m_wHoverItem == m_wPressedItem) SelectPage(m_PageArray.GetAt(m_wHoverItem));
  if (m_wPressedItem != INVALID_ITEM) {
    ::ReleaseCapture();
    m_wPressedItem = INVALID_ITEM;
    RedrawBar();
  }
  CWnd::OnLButtonUp(flags, point);
}

BOOL CPageItemBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_wHoverItem != INVALID_ITEM) {
    // The stand-in has no cursor resources: the hand of the standard set.
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // TRUE ends the handling; the default would put the window class's cursor back.
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// OnPaint fills the whole background itself, so reporting it as erased avoids a flicker before
// each paint.
BOOL CPageItemBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CPageItemBar::DrawButtonFace(CDC* dc, const CRect& rect, int column, int row) {
  if (m_ImageButton.IsNull()) return;
  // The last two arguments pick the face in the picture: with 100 x 30 buttons, column 2 of row 1
  // starts at (200, 30).
  m_ImageButton.DrawImage(dc, rect.left, rect.top, m_nButtonWidth, m_nButtonHeight, column * m_nButtonWidth,
                          row * m_nButtonHeight);
}

void CPageItemBar::DrawTitledButton(CDC* dc, const CRect& rect, ButtonState state, LPCTSTR title, BYTE iconIndex) {
  const int column = state == ButtonState::Current ? 2 : (state == ButtonState::Hover ? 1 : 0);
  // Titled buttons use row 0 of the picture for every page; pages differ by icon and title only.
  DrawButtonFace(dc, rect, column, 0);
  if (!m_ImageIcon.IsNull()) {
    // Icons lie side by side, so icon 3 is cut from x = 60.
    m_ImageIcon.DrawImage(dc, rect.left + ICON_LEFT, rect.top + ICON_TOP, ICON_SIZE, ICON_SIZE, iconIndex * ICON_SIZE,
                          0);
  }
  COLORREF color = RGB(0, 0, 0);
  if (state == ButtonState::Current) color = RGB(255, 255, 255);
  else if (state == ButtonState::Hover) color = TITLE_HOVER_COLOR;
  dc->SetTextColor(color);
  CRect text(rect.left + TITLE_LEFT, rect.top + TITLE_TOP, rect.right, rect.bottom);
  if (title) dc->DrawText(title, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CPageItemBar::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CPaintPartBuffer part(paint, client);
  if (part.IsEmpty()) return;
  CDC& buffer = part.DC();
  buffer.FillSolidRect(&client, BAR_BACK_COLOR);
  buffer.SetBkMode(TRANSPARENT);
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance()) {
    ::SelectObject(buffer.m_hDC, skin->GetDefaultFont());
  }
  if (!m_ImageLogo.IsNull()) {
    // The logo sits in the bottom right corner and is drawn before the buttons, which cover it
    // where they overlap.
    m_ImageLogo.DrawImage(&buffer, client.Width() - m_ImageLogo.GetWidth(), client.Height() - m_ImageLogo.GetHeight());
  }
  for (int i = 0; i < m_PageArray.m_nElementCount; ++i) {
    ButtonState state = ButtonState::Normal;
    // A held button gets the current face before its page is selected, so two buttons can look
    // current until the release.
    if (i == m_wActiveItem || i == m_wPressedItem) state = ButtonState::Current;
    else if (i == m_wHoverItem) state = ButtonState::Hover;
    DrawItemButton(&buffer, i, GetButtonRect(i), state);
  }
  part.Present();
}
