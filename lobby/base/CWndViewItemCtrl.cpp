/*
 * Runs a row of equally wide tabs, each tied to a view window by its key, and shows one view at a
 * time. A tab's number is its index in m_ViewItemArray, which owns the items, so the active,
 * hovered and pressed numbers must be corrected when items move. InsertViewItem and a completed
 * click both end in ActiveViewItem, which swaps the view windows and then tells the event sink.
 * Create takes the tab and close-box sizes from the picture sheet, and painting and hit testing
 * share them.
 */
#include "lobby/base/CWndViewItemCtrl.h"

#include <algorithm>

#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/ControlProbe.h"

CWndViewItemCtrl* CWndViewItemCtrl::m_pWndViewItemCtrl = nullptr;

namespace {

// A COLORREF keeps red in its low byte, so this is red 0, green 0x17, blue 0x28: a very dark blue.
constexpr COLORREF kActiveTitleColor = 0x281700;

// Hue (0-360), saturation and lightness (0-1) of a colour.
void ColorToHsl(COLORREF color, double& hue, double& saturation, double& lightness) {
  const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  lightness = (high + low) / 2;
  hue = saturation = 0;
  // A grey has no hue, and the difference used as divisor below would be 0; hue and saturation
  // stay 0.
  if (high == low)
    return;
  const double d = high - low;
  saturation = lightness > 0.5 ? d / (2 - high - low) : d / (high + low);
  // The strongest channel chooses the part of the colour circle. Adding 6 keeps the hue from going
  // negative: RGB(255, 0, 255) gives -1 + 6 = 5, and 5 * 60 = 300 degrees.
  if (high == r)
    hue = (g - b) / d + (g < b ? 6 : 0);
  else if (high == g)
    hue = (b - r) / d + 2;
  else
    hue = (r - g) / d + 4;
  hue *= 60;
}

} // namespace

CWndViewItemCtrl::CWndViewItemCtrl() {
  // The first living control is the one GetInstance returns; a later one does not replace it, and
  // the destructor clears the pointer only for its holder.
  if (m_pWndViewItemCtrl == nullptr)
    m_pWndViewItemCtrl = this;
}

CWndViewItemCtrl::~CWndViewItemCtrl() {
  // Frees the items that InsertViewItem allocated, but neither the view windows nor the data they
  // point to.
  for (int i = 0; i < m_ViewItemArray.m_nElementCount; ++i)
    delete m_ViewItemArray.GetAt(i);
  m_ViewItemArray.RemoveAll();
  if (m_pWndViewItemCtrl == this)
    m_pWndViewItemCtrl = nullptr;
}

BOOL CWndViewItemCtrl::Create(CWnd* parent, UINT id) {
  m_ImageItem.LoadFromResource(nullptr, IDB_VIEW_ITEM);
  if (!m_ImageItem.IsNull()) {
    // The sheet has three columns (normal, pressed, hover) and two rows (inactive, active);
    // OnPaint picks its cell by the same layout.
    m_nItemWidth = m_ImageItem.GetWidth() / 3;
    m_nItemHeight = m_ImageItem.GetHeight() / 2;
    // Samples the bottom line of the normal active tab; SkinColor later derives the seam's colour
    // from it, so the seam matches the tab.
    ColorToHsl(m_ImageItem.GetPixel(2, 2 * m_nItemHeight - 1), m_dBaseHue, m_dBaseSaturation, m_dBaseBrightness);
  }
  m_nCloseWidth = m_nItemHeight / 2;
  m_nCloseHeight = m_nItemHeight / 2;
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

const tagViewItemInfo* CWndViewItemCtrl::GetViewItem(WORD index) const {
  return index < m_ViewItemArray.m_nElementCount ? m_ViewItemArray.GetAt(index) : nullptr;
}

void CWndViewItemCtrl::InsertViewItem(CWnd* key, LPCTSTR title, BYTE type, void* data) {
  // One tab per key: a second insert for the same window changes nothing and does not activate the
  // tab either.
  if (GetViewItemIndex(key) != INVALID_VIEW_ITEM)
    return;
  auto* item = new tagViewItemInfo{key, {}, type, data};
  // At most 31 characters are copied; the array starts zeroed, so the title stays NUL-terminated.
  // A null title leaves it empty.
  for (int i = 0; title != nullptr && i < 31 && title[i] != 0; ++i)
    item->szItemTitle[i] = title[i];
  m_ViewItemArray.Add(item);
  RectifyControl();
  ActiveViewItem(key);
}

WORD CWndViewItemCtrl::GetViewItemIndex(CWnd* key) const {
  for (int i = 0; i < m_ViewItemArray.m_nElementCount; ++i)
    if (m_ViewItemArray.GetAt(i)->pItemKey == key)
      return static_cast<WORD>(i);
  return INVALID_VIEW_ITEM;
}

void CWndViewItemCtrl::DeleteViewItem(CWnd* key) {
  const WORD index = GetViewItemIndex(key);
  if (index == INVALID_VIEW_ITEM)
    return;
  delete m_ViewItemArray.GetAt(index);
  // Later tabs move down one place, which is why the stored numbers are corrected next: with tab 3
  // active, deleting tab 1 makes the active number 2. Deleting the active tab leaves none active;
  // no neighbour is chosen here.
  m_ViewItemArray.RemoveAt(index);
  if (m_wActiveItem == index)
    m_wActiveItem = INVALID_VIEW_ITEM;
  else if (m_wActiveItem != INVALID_VIEW_ITEM && m_wActiveItem > index)
    --m_wActiveItem;
  // Either number could now mean another tab or lie past the end, and OnLButtonUp uses m_wItemDown
  // as an index without a range check.
  m_wItemHover = m_wItemDown = INVALID_VIEW_ITEM;
  RectifyControl();
}

void CWndViewItemCtrl::ActiveViewItem(CWnd* key) {
  const WORD index = GetViewItemIndex(key);
  // Activating the active tab again is ignored, so the sink hears only of real changes.
  if (index == INVALID_VIEW_ITEM || index == m_wActiveItem)
    return;
  // GetViewItem returns null for INVALID_VIEW_ITEM, which covers the first activation and the one
  // after the active tab was deleted.
  if (const tagViewItemInfo* old = GetViewItem(m_wActiveItem); old != nullptr && old->pItemKey->GetSafeHwnd())
    old->pItemKey->ShowWindow(SW_HIDE);
  m_wActiveItem = index;
  const tagViewItemInfo* item = m_ViewItemArray.GetAt(index);
  if (item->pItemKey->GetSafeHwnd()) {
    // A hidden view is not moved by SetViewItemRect, so it gets the current rectangle when it is
    // shown.
    item->pItemKey->SetWindowPos(nullptr, m_rcViewItem.left, m_rcViewItem.top, m_rcViewItem.Width(),
                                 m_rcViewItem.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    item->pItemKey->Invalidate(FALSE);
  }
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
  // The sink is called after m_wActiveItem is set and the views are swapped, so it can already
  // query the new state.
  if (m_pIViewItemEvent != nullptr)
    m_pIViewItemEvent->OnViewItemActive(index, item->pItemData, item->cbItemType);
  RectifyControl();
}

void CWndViewItemCtrl::SetViewItemRect(int x, int y, int cx, int cy) {
  // Kept for views activated later; only the active one is moved at once.
  m_rcViewItem.SetRect(x, y, x + cx, y + cy);
  if (const tagViewItemInfo* item = GetViewItem(m_wActiveItem); item != nullptr && item->pItemKey->GetSafeHwnd())
    item->pItemKey->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOCOPYBITS);
}

void CWndViewItemCtrl::DrawActiveLine(CWnd* view, CDC* dc) {
  const tagViewItemInfo* item = GetViewItem(m_wActiveItem);
  if (item == nullptr || item->pItemKey != view)
    return;
  // Uses the tab bar's x positions in the view's DC, so the two must share their left edge. With
  // 110-pixel tabs and tab 1 active, the line starts at 120 and is 108 wide.
  dc->FillSolidRect(m_nItemWidth * m_wActiveItem + 10, 0, m_nItemWidth - 2, 1, SkinColor());
}

COLORREF CWndViewItemCtrl::SkinColor() const {
  return CSkinRenderManager::GetInstance()->RenderColor(m_dBaseSaturation, m_dBaseBrightness);
}

WORD CWndViewItemCtrl::ItemAtPoint(CPoint point) const {
  // Negative x must be refused before dividing, because -5 / 110 is 0 and would hit the first tab;
  // such points arrive while the mouse is captured. The width test prevents a division by zero.
  if (point.x < 0 || point.y < 0 || point.y >= m_nItemHeight || m_nItemWidth <= 0)
    return INVALID_VIEW_ITEM;
  const int index = point.x / m_nItemWidth;
  return index < m_ViewItemArray.m_nElementCount ? static_cast<WORD>(index) : INVALID_VIEW_ITEM;
}

void CWndViewItemCtrl::RectifyControl() {
  if (m_hWnd == nullptr)
    return;
  // The bar is as wide as its tabs together: three of 110 pixels make 330, and none makes 0.
  SetWindowPos(nullptr, 0, 0, m_nItemWidth * m_ViewItemArray.m_nElementCount, m_nItemHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWndViewItemCtrl::OnMouseMove(UINT, CPoint point) {
  const WORD hover = ItemAtPoint(point);
  if (hover != m_wItemHover) {
    m_wItemHover = hover;
    Invalidate(FALSE);
  }
  // TrackMouseEvent reports one leave per request, so the flag asks once per visit and
  // OnMouseLeave clears it for the next.
  if (m_cbHover == 0) {
    m_cbHover = 1;
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
  }
}

void CWndViewItemCtrl::OnMouseLeave() {
  m_cbHover = 0;
  m_wItemHover = INVALID_VIEW_ITEM;
  Invalidate(FALSE);
}

void CWndViewItemCtrl::OnLButtonDown(UINT, CPoint point) {
  m_wItemHover = ItemAtPoint(point);
  const tagViewItemInfo* item = GetViewItem(m_wItemHover);
  // The close box takes the right end of the active tab only: with tab 1, width 110 and a 13-pixel
  // box, it starts at x = 207. On an inactive tab the same spot counts as an ordinary press.
  if (item != nullptr && m_wItemHover == m_wActiveItem &&
      point.x >= m_nItemWidth * (m_wItemHover + 1) - m_nCloseWidth) {
    CWnd* mainWnd = AfxGetMainWnd();
    // The commands are posted, not sent, so this handler has returned before a receiver can delete
    // the tab.
    switch (item->cbItemType) {
    case VIEW_ITEM_PLAZA:
      if (mainWnd != nullptr)
        mainWnd->PostMessage(WM_CLOSE);
      break;
    case VIEW_ITEM_ROOM:
      item->pItemKey->PostMessage(WM_COMMAND, CMD_CLOSE_ROOM, reinterpret_cast<LPARAM>(item->pItemData));
      break;
    default:
      if (mainWnd != nullptr)
        mainWnd->PostMessage(WM_COMMAND, CMD_CLOSE_GAME_FRAME, reinterpret_cast<LPARAM>(item->pItemData));
      break;
    }
    return;
  }
  SetFocus();
  if (item != nullptr) {
    // With the capture held, a release outside the bar still reaches OnLButtonUp, which then
    // clears the pressed tab.
    SetCapture();
    m_wItemDown = m_wItemHover;
  }
  Invalidate(FALSE);
}

void CWndViewItemCtrl::OnLButtonUp(UINT, CPoint point) {
  m_wItemHover = ItemAtPoint(point);
  // A tab is activated only when the button is released over the tab it was pressed on; dragging
  // off cancels the click.
  if (m_wItemDown != INVALID_VIEW_ITEM && m_wItemHover == m_wItemDown)
    ActiveViewItem(m_ViewItemArray.GetAt(m_wItemDown)->pItemKey);
  if (GetCapture() == this)
    ReleaseCapture();
  m_wItemDown = INVALID_VIEW_ITEM;
  Invalidate(FALSE);
}

// Claims the background as erased, since OnPaint fills the whole client area; erasing first would
// flicker.
BOOL CWndViewItemCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

CRect CWndViewItemCtrl::TitleRect(int index) const {
  const int x = index * m_nItemWidth;
  // Both sides give up the close box's width, which keeps the title centred: tab 1 at the default
  // sizes yields x from 123 to 207.
  return CRect(x + m_nCloseWidth, 6, x + m_nItemWidth - m_nCloseWidth, m_nItemHeight);
}

LRESULT CWndViewItemCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The titles are drawn in the skin's font.
  if (message == WM_GETFONT)
    return reinterpret_cast<LRESULT>(CSkinResourceManager::GetInstance()->GetDefaultFont());
  if (message != WM_PROBE_CONTENT)
    return CWnd::WindowProc(message, wParam, lParam);
  // lParam carries the address of the caller's row list, which is filled in place with screen
  // coordinates.
  auto& rows = *reinterpret_cast<ProbeRows*>(lParam);
  for (int i = 0; i < m_ViewItemArray.m_nElementCount; ++i) {
    const bool active = i == m_wActiveItem;
    CRect tab(i * m_nItemWidth, 0, (i + 1) * m_nItemWidth, m_nItemHeight);
    // The close box takes the right end of the active tab (OnLButtonDown).
    CRect close = active ? CRect(tab.right - m_nCloseWidth, 0, tab.right, m_nCloseHeight) : CRect();
    ClientToScreen(&tab);
    if (active)
      ClientToScreen(&close);
    rows.push_back({u"item", ProbeRect(tab), m_ViewItemArray.GetAt(i)->szItemTitle, ProbeNumber(active),
                    ProbeRect(close)});
    CRect title = TitleRect(i);
    ClientToScreen(&title);
    rows.push_back({u"text", ProbeRect(title), m_ViewItemArray.GetAt(i)->szItemTitle});
  }
  return TRUE;
}

void CWndViewItemCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap canvas;
  // Without tabs the client area is empty, so the bitmap is kept at 1 by 1 or larger.
  canvas.CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()));
  CBitmap* oldBitmap = memory.SelectObject(&canvas);
  memory.FillSolidRect(&client, RGB(255, 255, 255));

  CBitImage tinted;
  if (!m_ImageItem.IsNull()) {
    // The skin colouring is applied to a copy, so m_ImageItem keeps its own colours and each paint
    // starts from them again.
    tinted.Create(m_ImageItem.GetWidth(), m_ImageItem.GetHeight(), 32);
    m_ImageItem.BitBlt(tinted.GetDC(), 0, 0);
    tinted.ReleaseDC();
    CSkinRenderManager::GetInstance()->RenderImage(tinted);
  }
  memory.SetBkMode(TRANSPARENT);
  CFont* oldFont = memory.SelectObject(CFont::FromHandle(CSkinResourceManager::GetInstance()->GetDefaultFont()));
  for (int i = 0; i < m_ViewItemArray.m_nElementCount; ++i) {
    const tagViewItemInfo* item = m_ViewItemArray.GetAt(i);
    // Pressed wins over hover. A hovered, active tab is cut from x = 2 * m_nItemWidth, y =
    // m_nItemHeight of the sheet.
    const int column = (i == m_wItemDown) ? 1 : (i == m_wItemHover ? 2 : 0);
    const int row = (i == m_wActiveItem) ? 1 : 0;
    const int x = i * m_nItemWidth;
    if (!tinted.IsNull())
      tinted.BitBlt(memory, x, 0, m_nItemWidth, m_nItemHeight, column * m_nItemWidth, row * m_nItemHeight);
    if (item->szItemTitle[0] != 0) {
      memory.SetTextColor(i == m_wActiveItem ? kActiveTitleColor : RGB(0, 0, 0));
      CRect text = TitleRect(i);
      memory.DrawText(item->szItemTitle, -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    }
  }
  memory.SelectObject(oldFont);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // GDI cannot delete a bitmap that is still selected into a DC, and canvas is destroyed before
  // memory.
  memory.SelectObject(oldBitmap);
}
