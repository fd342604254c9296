/*
 * Turns the client size into pane rectangles and paints the frame around them. LoadPictures has to
 * come first, because Arrange and Paint take their border widths from the picture sets. Arrange
 * keeps the list and view rectangles that Paint draws by, so a new size needs Arrange before the
 * next painting. Hiding the list or dragging the splitter only changes state, which the next
 * Arrange applies.
 */
#include "lobby/shell/CPlatformFrameLayout.h"

#include <algorithm>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/frameloom/SkinPicture.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"

namespace {

constexpr COLORREF kFrameColour = RGB(62, 98, 142);
constexpr int kSplitterWidth = 8;

} // namespace

void CPlatformFrameLayout::LoadPictures() {
  HINSTANCE module = AfxGetResourceHandle();
  m_FrameEncircle.LoadEncircleImage(module, 162, 163, 164, 165, 166, 167, 168, 169);
  m_ListEncircle.LoadEncircleImage(module, 154, 155, 156, 157, 158, 159, 160, 161);
  m_PlazaEncircle.LoadEncircleImage(module, 149, 147, 148, 146, 145, 144, 142, 143);
  SkinPicture::LoadPng(m_ListTitle[0], module, u"LIST_TITLE_L");
  SkinPicture::LoadPng(m_ListTitle[1], module, u"LIST_TITLE_M");
  SkinPicture::LoadPng(m_ListTitle[2], module, u"LIST_TITLE_R");
  SkinPicture::LoadPng(m_PlatformLogo, module, u"PLATFORM_LOGO");
}

CPlatformFrameLayout::Panes CPlatformFrameLayout::Arrange(int cx, int cy, int panelHeight) {
  Panes panes;
  // For a width of 1000 this gives 280; for 1200, 28 % would be 336, so 285 applies.
  panes.splitterLower = std::min(cx * 28 / 100, 285);
  // std::clamp below requires that the lower end not exceed the upper one.
  panes.splitterUpper = std::max(panes.splitterLower, cx / 2);
  if (!m_bHideGameList) {
    // m_bRectify at 0 means the splitter has no place yet, so it starts at the lower end. After
    // that its place is kept and only clamped: a splitter at 450 in a window narrowed to 800 moves
    // to 400, and stays at 400 when the window widens again.
    if (!m_bRectify) {
      m_bRectify = 1;
      m_nSplitterX = panes.splitterLower;
    } else
      m_nSplitterX = std::clamp(m_nSplitterX, panes.splitterLower, panes.splitterUpper);
  }
  tagEncircleInfo frame, plaza;
  m_FrameEncircle.GetEncircleInfo(frame);
  m_PlazaEncircle.GetEncircleInfo(plaza);
  // With the list hidden, the splitter stands at the left border, which makes the list rectangle
  // zero wide. m_nSplitterX is not touched.
  const int splitterX = m_bHideGameList ? plaza.nLBorder : m_nSplitterX;
  panes.splitter.SetRect(splitterX, plaza.nTBorder, splitterX + kSplitterWidth, cy - plaza.nBBorder);
  panes.list.SetRect(plaza.nLBorder, plaza.nTBorder + panelHeight, splitterX, cy - plaza.nBBorder);
  panes.view.SetRect(panes.splitter.right + frame.nLBorder, frame.nTBorder + plaza.nTBorder,
                     cx - frame.nRBorder - plaza.nRBorder, cy - frame.nBBorder - plaza.nBBorder);
  // In a very small window the borders could push right before left or bottom above top; the view
  // then becomes empty instead of inverted.
  panes.view.right = std::max(panes.view.left, panes.view.right);
  panes.view.bottom = std::max(panes.view.top, panes.view.bottom);
  m_rcList = panes.list;
  m_rcView = panes.view;
  return panes;
}

void CPlatformFrameLayout::ToggleListHidden() {
  m_bHideGameList = m_bHideGameList ? 0 : 1;
  m_bRectify = 0;
}

void CPlatformFrameLayout::OnSplitterDragged(int x) {
  m_bHideGameList = 0;
  m_bRectify = 1;
  // Stored as given; the next Arrange brings it into range.
  m_nSplitterX = x;
}

void CPlatformFrameLayout::DrawListTitle(CDC* dc, const CRect& list, DWORD onlineTotal) const {
  // Composed off-screen, then copied in one block.
  CImage strip;
  if (list.Width() <= 0 || list.Height() <= 0 || !strip.Create(list.Width(), list.Height(), 32))
    return;
  CDC* stripDC = CDC::FromHandle(strip.GetDC());
  const CRect area(0, 0, list.Width(), list.Height());
  m_ListEncircle.DrawEncircleFrame(stripDC, area);
  // The title pictures over the top edge's three pieces.
  const CImage &left = m_ListTitle[0], &middle = m_ListTitle[1], &right = m_ListTitle[2];
  // The three pictures are drawn together or not at all. The middle one is stretched over the gap:
  // in a list 280 wide with ends of 20 and 30 it covers 230. The width stops at 0 when the ends
  // alone fill the list.
  if (!left.IsNull() && !middle.IsNull() && !right.IsNull()) {
    left.Draw(stripDC->m_hDC, 0, 0);
    right.Draw(stripDC->m_hDC, area.right - right.GetWidth(), 0);
    middle.Draw(stripDC->m_hDC, left.GetWidth(), 0,
                std::max(0, area.Width() - left.GetWidth() - right.GetWidth()), middle.GetHeight());
  }
  CString title;
  title.Format(u"在线人数：%ld", static_cast<long>(onlineTotal));
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(stripDC->m_hDC, skin->GetDefaultFont());
  stripDC->SetBkMode(TRANSPARENT);
  stripDC->SetTextColor(RGB(0, 0, 0));
  stripDC->TextOut(10, 7, title);
  strip.BitBlt(dc->m_hDC, list.left, list.top, SRCCOPY);
  strip.ReleaseDC();
}

void CPlatformFrameLayout::Paint(CDC* dc, const CRect& client, DWORD onlineTotal) const {
  // Between the panes shows the frame's own colour.
  dc->FillSolidRect(&client, kFrameColour);
  if (!m_bHideGameList && !m_rcList.IsRectEmpty())
    DrawListTitle(dc, m_rcList, onlineTotal);
  const CRect& view = m_rcView;
  tagEncircleInfo plaza;
  m_PlazaEncircle.GetEncircleInfo(plaza);
  // Adds back the border widths that Arrange took off, so unless the view was cut to empty, this
  // border meets the inner edge of the window's border at the top, right and bottom.
  const CRect around(view.left - plaza.nLBorder, view.top - plaza.nTBorder, view.right + plaza.nRBorder,
                     view.bottom + plaza.nBBorder);
  m_PlazaEncircle.DrawEncircleFrame(dc, around);
  if (!m_PlatformLogo.IsNull())
    m_PlatformLogo.Draw(dc->m_hDC, around.left, around.top);
  // Drawn last, so the window's border lies over whatever reaches into it.
  m_FrameEncircle.DrawEncircleFrame(dc, client);
}
