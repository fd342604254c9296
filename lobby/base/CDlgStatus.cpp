/*
 * Shows a small status window whose bar sweeps from 0 to 100 and starts again, without measuring
 * real progress. ShowStatusWindow creates the window on demand, and OnInitDialog starts the timer,
 * sets up the button and fits the window to its picture. Each tick moves the position by one and
 * invalidates just the strip given by BarSpan, which OnPaint composes in a memory bitmap and
 * copies over. Giving up destroys the window and then tells the sink; the object itself lives on,
 * so the window can be shown again.
 */
#include "lobby/base/CDlgStatus.h"

#include <algorithm>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/WinResource.h"

namespace {

constexpr UINT IDB_STATUS_CANCEL = 423;
constexpr int BAR_X = 105;
constexpr int BAR_Y = 45;

}  // namespace

CDlgStatus::CDlgStatus() : CLayeredDialog(IDD_STATUS) {
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageStatus.LoadImageW(module, TEXT("STATUS_IMAGE"));
  m_ImageLine.LoadImageW(module, TEXT("STATUS_LINE"));
  m_ImagePoint.LoadImageW(module, TEXT("STATUS_POINT"));
}

CDlgStatus::~CDlgStatus() {
  // The window goes while this class's members, such as the button bound to it, still exist.
  if (m_hWnd != nullptr) DestroyWindow();
}

void CDlgStatus::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATUS_CANCEL, m_btGiveUp);
}

BOOL CDlgStatus::OnInitDialog() {
  // The base call runs DoDataExchange, which binds m_btGiveUp to its control; the button calls
  // below depend on that.
  CDialog::OnInitDialog();
  SetWindowText(TEXT("Kestrimo"));
  SetTimer(IDI_STATUS, 20);
  m_btGiveUp.SetButtonImage(IDB_STATUS_CANCEL, AfxGetResourceHandle());
  m_btGiveUp.SetWindowPos(nullptr, 348, 39, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  if (!m_ImageStatus.IsNull()) {
    const int width = m_ImageStatus.GetWidth(), height = m_ImageStatus.GetHeight();
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
    InitLayeredEdge(m_ImageStatus.GetImage(), CRect(30, 35, width - 9, height - 9), CRect(30, 35, width - 10, height - 10),
                    CPoint(5, 5));
  }
  return TRUE;
}

BOOL CDlgStatus::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape are swallowed here, so neither key can press the button or close the dialog.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgStatus::ShowStatusWindow(LPCTSTR pszDescribe) {
  if (m_hWnd == nullptr) {
    CWnd* main = AfxGetMainWnd();
    // A hidden main window is not used as parent, because an owned window would not be seen
    // properly with it.
    Create(IDD_STATUS, main != nullptr && main->IsWindowVisible() ? main : nullptr);
  }
  m_strDescribe = pszDescribe;
  if (m_hWnd == nullptr) return;
  ShowWindow(SW_SHOW);
  // RDW_UPDATENOW paints before the call returns, so the text is visible even if the caller then
  // keeps the thread busy.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgStatus::SetStatusText(LPCTSTR pszDescribe) {
  m_strDescribe = pszDescribe;
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

BOOL CDlgStatus::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_STATUS_CANCEL) {
    OnBnClickedGiveUp();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgStatus::OnBnClickedGiveUp() {
  DestroyWindow();
  // The sink is told last, when m_hWnd is already null, so a call to ShowStatusWindow from the
  // callback creates a new window.
  if (m_pIStatusViewSink != nullptr) m_pIStatusViewSink->OnStatusCancel();
}

void CDlgStatus::OnTimer(UINT_PTR id) {
  if (id != IDI_STATUS) {
    CDialog::OnTimer(id);
    return;
  }
  const DWORD before = m_uImageIndex;
  // The 101 positions at 20 ms each make a sweep of about two seconds. On the wrap from 100 to 0
  // the span covers the whole bar.
  m_uImageIndex = m_uImageIndex < 100 ? m_uImageIndex + 1 : 0;
  // NOTE: 50 frames a second: only what the point passed is drawn again.
  const CRect span = BarSpan(before, m_uImageIndex);
  InvalidateRect(&span, FALSE);
}

CRect CDlgStatus::BarSpan(DWORD from, DWORD to) {
  if (m_ImageLine.IsNull()) return CRect();
  const int width = m_ImageLine.GetWidth(), half = m_ImageLine.GetHeight() / 2;
  const int pointWidth = m_ImagePoint.IsNull() ? 0 : m_ImagePoint.GetWidth();
  const int pointTop = m_ImagePoint.IsNull() ? 0 : (half - m_ImagePoint.GetHeight()) / 2;
  const int pointBottom = m_ImagePoint.IsNull() ? half : pointTop + m_ImagePoint.GetHeight();
  // With a bar 300 wide and a point 20 wide, moving from 10 to 11 gives 105 + 30 - 10 = 125 to 105
  // + 33 - 10 + 20 = 148. The rounding must match OnPaint, or traces of the old point would
  // remain.
  const int left = BAR_X + int(std::min(from, to)) * width / 100 - pointWidth / 2;
  const int right = BAR_X + int(std::max(from, to)) * width / 100 - pointWidth / 2 + pointWidth;
  return CRect(left, BAR_Y + std::min(0, pointTop), right, BAR_Y + std::max(half, pointBottom));
}

// Claiming the erase as done avoids a flash of background before OnPaint copies the finished
// picture.
BOOL CDlgStatus::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgStatus::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // Only the part to paint is composed, at an offset into the buffer.
  CRect dirty;
  if (!dirty.IntersectRect(&client, &paint.m_ps.rcPaint)) return;
  const int dx = dirty.left, dy = dirty.top;
  CDC buffer;
  buffer.CreateCompatibleDC(&paint);
  CBitmap surface;
  surface.CreateCompatibleBitmap(&paint, dirty.Width(), dirty.Height());
  CBitmap* old = buffer.SelectObject(&surface);
  buffer.SetBkMode(TRANSPARENT);
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(buffer.m_hDC, skin->GetDefaultFont());
  if (!m_ImageStatus.IsNull()) m_ImageStatus.DrawImage(&buffer, 0, 0, dirty.Width(), dirty.Height(), dx, dy);
  if (!m_ImageLine.IsNull()) {
    const int width = m_ImageLine.GetWidth(), half = m_ImageLine.GetHeight() / 2;
    // The line image holds two bars, one above the other: the upper half is drawn at full width,
    // then the lower half over the part already passed.
    m_ImageLine.DrawImage(&buffer, BAR_X - dx, BAR_Y - dy, width, half, 0, 0);
    m_ImageLine.DrawImage(&buffer, BAR_X - dx, BAR_Y - dy, int(m_uImageIndex) * width / 100, half, 0, half);
    if (!m_ImagePoint.IsNull()) {
      m_ImagePoint.DrawImage(&buffer, BAR_X + int(m_uImageIndex) * width / 100 - m_ImagePoint.GetWidth() / 2 - dx,
                             BAR_Y + (half - m_ImagePoint.GetHeight()) / 2 - dy);
    }
  }
  CRect text(115, 72, 320, 84);
  CRect shown;
  if (shown.IntersectRect(&text, &dirty)) {
    buffer.SetTextColor(RGB(0, 0, 0));
    text.OffsetRect(-dx, -dy);
    buffer.DrawText(m_strDescribe, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  paint.BitBlt(dx, dy, dirty.Width(), dirty.Height(), &buffer, 0, 0, SRCCOPY);
  // The surface is destroyed before the buffer DC, being declared after it, so it must be
  // deselected first.
  buffer.SelectObject(old);
}

void CDlgStatus::OnLButtonDown(UINT, CPoint point) { m_WindowDrag.Begin(*this, point); }

void CDlgStatus::OnMouseMove(UINT flags, CPoint point) {
  // The base class gets the message only when the drag helper reports that it did not handle it.
  if (!m_WindowDrag.Move(*this, point)) CDialog::OnMouseMove(flags, point);
}

void CDlgStatus::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_WindowDrag.End()) CDialog::OnLButtonUp(flags, point);
}

