/*
 * Adds a loading picture, an optional frame and the tab control's active line to a web pane. The
 * border colour drives both the frame and the page's rectangle, so the two stay in step. The first
 * instance built is the shared one until it is destroyed.
 */
#include "lobby/base/CPlazaViewItem.h"

#include "lobby/base/CWndViewItemCtrl.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"

CPlazaViewItem* CPlazaViewItem::m_pPlazaViewItem = nullptr;

CPlazaViewItem::CPlazaViewItem() {
  if (m_pPlazaViewItem == nullptr)
    m_pPlazaViewItem = this;
}

CPlazaViewItem::~CPlazaViewItem() {
  if (m_pPlazaViewItem == this)
    m_pPlazaViewItem = nullptr;
}

BOOL CPlazaViewItem::Create(CWnd* parent, UINT id) {
  if (!CreatePane(parent, id, WS_CHILD | WS_CLIPCHILDREN))
    return FALSE;
  // A picture that fails to load does not fail the creation; DrawLoading then shows plain white.
  m_ImageLoading.LoadImageW(AfxGetResourceHandle(), TEXT("LOAD_STATUS"));
  m_bInitDialog = 1;
  return TRUE;
}

void CPlazaViewItem::SetBorderColor(COLORREF color) {
  m_crBorder = color;
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CPlazaViewItem::GetBrowserRect(CRect& rect) {
  GetClientRect(&rect);
  // One pixel on each side is left free for DrawFrame: a 200 x 100 pane gives the page 198 x 98.
  if (m_crBorder != CLR_INVALID)
    rect.DeflateRect(1, 1);
}

void CPlazaViewItem::DrawFrame(CDC& dc, const CRect& client) {
  if (m_crBorder != CLR_INVALID)
    dc.Draw3dRect(&client, m_crBorder, m_crBorder);
}

void CPlazaViewItem::DrawLoading(CDC& dc, const CRect& client) {
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  if (!m_ImageLoading.IsNull()) {
    m_ImageLoading.DrawImage(&dc, client.left + (client.Width() - m_ImageLoading.GetWidth()) / 2,
                             client.top + (client.Height() - m_ImageLoading.GetHeight()) / 2);
  }
  if (CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance())
    tabs->DrawActiveLine(this, &dc);
  // The frame comes last so that neither the fill nor the tab line covers it.
  DrawFrame(dc, client);
}

void CPlazaViewItem::DrawAddress(CDC& dc, const CRect& client) {
  CWebPane::DrawAddress(dc, client);
  if (CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance())
    tabs->DrawActiveLine(this, &dc);
  DrawFrame(dc, client);
}
