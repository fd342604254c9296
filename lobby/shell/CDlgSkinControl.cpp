/*
 * Lets the user pick a skin hue from preset cells or by dragging along a bar. Mouse input is
 * hit-tested against rectangles computed from the loaded images' sizes, the result goes into
 * m_CurrentColor, and ApplyColor passes it on and repaints. OnInitDialog must run first, because
 * the sizes are zero until then. The same geometry methods serve painting and hit-testing, so the
 * two have to change together.
 */
#include "lobby/shell/CDlgSkinControl.h"

#include <algorithm>

#include "lobby/base/CPageItemBar.h"
#include "lobby/base/CPlatformEvent.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinResource.h"

namespace {

constexpr int kPresetLeft = 15;
constexpr int kPresetTop = 35;
constexpr int kPresetGap = 10;
constexpr int kColumns = 4;
constexpr COLORREF kFrameColor = RGB(150, 170, 200);

}  // namespace

CDlgSkinControl::CDlgSkinControl() : CDialog(IDD_SKIN_CONTROL) {
  for (int i = 0; i < PRESET_COUNT; ++i)
    m_Presets[i].wHue = PRESET_HUES[i];
}

CDlgSkinControl::~CDlgSkinControl() {
  // The window goes while this class's members still exist, since its messages are handled with
  // them.
  if (m_hWnd != nullptr)
    DestroyWindow();
}

BOOL CDlgSkinControl::OnInitDialog() {
  CDialog::OnInitDialog();
  // Hover and drag state is reset for each new window, while images already loaded are kept, as
  // the object can outlive its window.
  m_wHoverPreset = m_wHoverBar = m_wDragBar = INVALID_ITEM;
  if (const CSkinRenderManager* render = CSkinRenderManager::GetInstance())
    m_CurrentColor = render->GetSkinRenderInfo();
  const HINSTANCE module = AfxGetResourceHandle();
  if (m_ImageColor.IsNull())
    m_ImageColor.LoadImageW(module, u"SKIN_COLOR");
  if (m_ImageButton.IsNull())
    m_ImageButton.LoadImageW(module, u"SKIN_BUTTON");
  if (m_ImageItem.IsNull())
    m_ImageItem.LoadImageW(module, u"SKIN_ITEM");
  // The item image is a strip of PRESET_COUNT cells in two rows, normal above hovered; the bar
  // image is three bands high. A missing image gives zero sizes, which makes the hit tests find
  // nothing.
  m_nItemWidth = m_ImageItem.IsNull() ? 0 : m_ImageItem.GetWidth() / PRESET_COUNT;
  m_nItemHeight = m_ImageItem.IsNull() ? 0 : m_ImageItem.GetHeight() / 2;
  m_nBarWidth = m_ImageColor.IsNull() ? 0 : m_ImageColor.GetWidth();
  m_nBarHeight = m_ImageColor.IsNull() ? 0 : m_ImageColor.GetHeight() / 3;
  SetWindowPos(nullptr, 0, 0, SKIN_CX, SKIN_CY, SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

// Fills rows of four from the left. With cells of 20 by 20, index 5 is column 1, row 1: x = 15 +
// 30 = 45 and y = 35 + 30 = 65.
CRect CDlgSkinControl::GetPresetRect(int index) const {
  const int x = kPresetLeft + (index % kColumns) * (m_nItemWidth + kPresetGap);
  const int y = kPresetTop + (index / kColumns) * (m_nItemHeight + kPresetGap);
  return CRect(x, y, x + m_nItemWidth, y + m_nItemHeight);
}

WORD CDlgSkinControl::HitTestPreset(CPoint point) const {
  for (int i = 0; i < PRESET_COUNT; ++i)
    if (GetPresetRect(i).PtInRect(point))
      return WORD(i);
  return INVALID_ITEM;
}

bool CDlgSkinControl::HitTestBar(CPoint point) const {
  if (m_nBarWidth <= 0 || point.x < BAR_POS.x || point.x > BAR_POS.x + m_nBarWidth)
    return false;
  for (int step = 0; step < 3; ++step) {
    // Rows are a bar height plus 16 apart: with a height of 12 they start at 125, 153 and 181.
    // Both edges count as inside.
    const int top = BAR_POS.y + step * (m_nBarHeight + 16);
    if (point.y >= top && point.y <= top + m_nBarHeight)
      return true;
  }
  return false;
}

// Maps the hue to a track that is 3 pixels shorter than the bar at either end. For a bar 126 wide,
// hue 180 gives 11 + 180 * 120 / 360 = 71.
int CDlgSkinControl::GetMarkerLeft() const { return 11 + m_CurrentColor.wHue * (m_nBarWidth - 6) / 360; }

void CDlgSkinControl::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CPaintPartBuffer part(paint, client);
  if (part.IsEmpty())
    return;
  CDC& dc = part.DC();
  dc.FillSolidRect(&client, CSkinDialog::GetBackColor());
  dc.Draw3dRect(&client, kFrameColor, kFrameColor);
  for (int i = 0; i < PRESET_COUNT; ++i) {
    const CRect cell = GetPresetRect(i);
    if (!m_ImageItem.IsNull())
      m_ImageItem.DrawImage(&dc, cell.left, cell.top, m_nItemWidth, m_nItemHeight, i * m_nItemWidth,
                            i == m_wHoverPreset ? m_nItemHeight : 0);
    if (m_Presets[i] == m_CurrentColor) {
      CRect frame = cell;
      frame.InflateRect(2, 2);
      dc.Draw3dRect(&frame, RGB(0, 0, 0), RGB(0, 0, 0));
    }
  }
  if (!m_ImageColor.IsNull())
    m_ImageColor.DrawImage(&dc, BAR_POS.x, BAR_POS.y, m_nBarWidth, m_nBarHeight, 0, 0);
  if (!m_ImageButton.IsNull())
    m_ImageButton.DrawImage(&dc, GetMarkerLeft() - m_ImageButton.GetWidth() / 2 + 3, MARKER_TOP);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(dc.GetSafeHdc(), skin->GetDefaultFont());
  dc.TextOut(10, 14, CString(u"推荐配色："));
  dc.TextOut(10, 102, CString(u"自我定制："));
  part.Present();
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CDlgSkinControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgSkinControl::SetHueFromBar(int x) {
  if (m_nBarWidth <= 0)
    return;
  // The clamp keeps a drag beyond the bar at its ends, so the hue runs from 0 to 360 inclusive.
  // With a width of 126, x = 71 gives 63 * 360 / 126 = 180.
  m_CurrentColor.wHue = WORD(std::clamp(x - int(BAR_POS.x), 0, m_nBarWidth) * 360 / m_nBarWidth);
  ApplyColor();
}

// The parameters and the skin take the colour before the event is posted, so a receiver that reads
// them finds the new one.
void CDlgSkinControl::ApplyColor() {
  if (CParameterGlobal* parameters = CParameterGlobal::GetInstance())
    parameters->m_SkinRenderInfo = m_CurrentColor;
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    skin->SetSkinResource(m_CurrentColor);
  if (CPlatformEvent* events = CPlatformEvent::GetInstance())
    events->PostPlatformEvent(PLATFORM_EVENT_SKIN, 0);
  Invalidate(FALSE);
}

void CDlgSkinControl::OnLButtonDown(UINT, CPoint point) {
  if (HitTestBar(point)) {
    // Capture keeps the moves and the button release coming when the pointer leaves the popup
    // during a drag.
    SetCapture();
    m_wDragBar = 0;
    SetHueFromBar(point.x);
    return;
  }
  const WORD preset = HitTestPreset(point);
  if (preset != INVALID_ITEM) {
    m_CurrentColor = m_Presets[preset];
    ApplyColor();
  }
}

void CDlgSkinControl::OnMouseMove(UINT, CPoint point) {
  // While dragging, just x matters, and the hover state is left alone.
  if (m_wDragBar != INVALID_ITEM) {
    SetHueFromBar(point.x);
    return;
  }
  // Hovering the bar affects the cursor alone, so unlike a preset change it needs no repaint.
  m_wHoverBar = HitTestBar(point) ? 0 : INVALID_ITEM;
  const WORD preset = HitTestPreset(point);
  if (preset != m_wHoverPreset) {
    m_wHoverPreset = preset;
    Invalidate(FALSE);
  }
}

void CDlgSkinControl::OnLButtonUp(UINT, CPoint) {
  if (m_wDragBar == INVALID_ITEM)
    return;
  m_wDragBar = INVALID_ITEM;
  ReleaseCapture();
}

BOOL CDlgSkinControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_wHoverPreset != INVALID_ITEM || m_wHoverBar != INVALID_ITEM) {
    if (HCURSOR hand = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(CPageItemBar::HAND_CURSOR_ID))) {
      SetCursor(hand);
      // TRUE stops further processing, which would otherwise set the default cursor again. If the
      // hand does not load, the base class decides.
      return TRUE;
    }
  }
  return CDialog::OnSetCursor(wnd, hitTest, message);
}

void CDlgSkinControl::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  // State 0 is WA_INACTIVE: another window has become active.
  if (state == 0)
    DestroyWindow();
}

// Destroys the window directly in place of the base class's way of ending a dialog.
void CDlgSkinControl::OnCancel() { DestroyWindow(); }

// Left empty so that Enter does not close the popup.
void CDlgSkinControl::OnOK() {}
