/*
 * Shows a small status window with a line of text, a running progress bar and a cancel button.
 * ShowStatusWindow creates the window on demand, and SetStatusText swaps the text while it is
 * open. A timer moves m_uImageIndex on, and OnPaint turns that index into the bar's position, so
 * the bar shows that something is under way, not how much is done. Cancelling destroys the window
 * and then tells the sink; the object remains and can show itself again.
 */
#include "lobby/shell/CDlgStatus.h"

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

CDlgStatus::CDlgStatus() : CDialog(IDD_STATUS) {
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageStatus.LoadImageW(module, TEXT("STATUS_IMAGE"));
  m_ImageLine.LoadImageW(module, TEXT("STATUS_LINE"));
  m_ImagePoint.LoadImageW(module, TEXT("STATUS_POINT"));
}

CDlgStatus::~CDlgStatus() {
  // The cancel button may have destroyed the window already, so the handle is tested first.
  if (m_hWnd != nullptr) DestroyWindow();
}

void CDlgStatus::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATUS_CANCEL, m_btGiveUp);
}

BOOL CDlgStatus::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(TEXT("Kestrimo"));
  SetTimer(IDI_STATUS, 20);
  m_btGiveUp.SetButtonImage(IDB_STATUS_CANCEL, AfxGetResourceHandle());
  m_btGiveUp.SetWindowPos(nullptr, 348, 39, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  if (!m_ImageStatus.IsNull()) {
    const int width = m_ImageStatus.GetWidth(), height = m_ImageStatus.GetHeight();
    // The window takes the size of the background picture; without a picture it keeps the size of
    // the dialog template.
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
  }
  return TRUE;
}

BOOL CDlgStatus::PreTranslateMessage(MSG* pMsg) {
  // Return and Escape are swallowed here, as the dialog's default handling would otherwise take
  // them as OK and Cancel.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgStatus::ShowStatusWindow(LPCTSTR pszDescribe) {
  if (m_hWnd == nullptr) {
    CWnd* main = AfxGetMainWnd();
    Create(IDD_STATUS, main != nullptr && main->IsWindowVisible() ? main : nullptr);
  }
  // The text is stored even when no window could be created, so a later paint finds the newest
  // one.
  m_strDescribe = pszDescribe;
  if (m_hWnd == nullptr) return;
  ShowWindow(SW_SHOW);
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
  // The window goes first, so the sink is called with no status window left. The sink pointer is
  // read after DestroyWindow, so this object must outlive its window.
  DestroyWindow();
  if (m_pIStatusViewSink != nullptr) m_pIStatusViewSink->OnStatusCancel();
}

void CDlgStatus::OnTimer(UINT_PTR id) {
  if (id != IDI_STATUS) {
    CDialog::OnTimer(id);
    return;
  }
  // Runs from 0 to 100 and starts again at 0: 101 steps of 20 ms, about two seconds a round.
  m_uImageIndex = m_uImageIndex < 100 ? m_uImageIndex + 1 : 0;
  Invalidate(FALSE);
}

// TRUE reports the background as erased. OnPaint covers the whole client area in one copy, so
// erasing would only add flicker.
BOOL CDlgStatus::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgStatus::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC buffer;
  buffer.CreateCompatibleDC(&paint);
  CBitmap surface;
  surface.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* old = buffer.SelectObject(&surface);
  buffer.SetBkMode(TRANSPARENT);
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(buffer.m_hDC, skin->GetDefaultFont());
  if (!m_ImageStatus.IsNull()) m_ImageStatus.DrawImage(&buffer, 0, 0, client.Width(), client.Height(), 0, 0);
  if (!m_ImageLine.IsNull()) {
    const int width = m_ImageLine.GetWidth(), half = m_ImageLine.GetHeight() / 2;
    m_ImageLine.DrawImage(&buffer, BAR_X, BAR_Y, width, half, 0, 0);
    // The picture holds the empty bar in its upper half and the filled bar in its lower half. With
    // a width of 300 and index 50, the left 150 pixels of the filled half are laid over the empty
    // one.
    m_ImageLine.DrawImage(&buffer, BAR_X, BAR_Y, int(m_uImageIndex) * width / 100, half, 0, half);
    if (!m_ImagePoint.IsNull()) {
      // Centres the point on the end of the filled part: with width 300, index 50 and a point 20
      // wide, x is 105 + 150 - 10 = 245.
      m_ImagePoint.DrawImage(&buffer, BAR_X + int(m_uImageIndex) * width / 100 - m_ImagePoint.GetWidth() / 2,
                             BAR_Y + (half - m_ImagePoint.GetHeight()) / 2);
    }
  }
  buffer.SetTextColor(RGB(0, 0, 0));
  CRect text(115, 72, 320, 84);
  buffer.DrawText(m_strDescribe, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
  // The surface is declared after the buffer and so is destroyed before it; it must be deselected
  // by then, as a bitmap still selected in a device context cannot be deleted.
  buffer.SelectObject(old);
}

void CDlgStatus::OnLButtonDown(UINT, CPoint point) { m_WindowDrag.Begin(*this, point); }

void CDlgStatus::OnMouseMove(UINT flags, CPoint point) {
  if (!m_WindowDrag.Move(*this, point)) CDialog::OnMouseMove(flags, point);
}

void CDlgStatus::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_WindowDrag.End()) CDialog::OnLButtonUp(flags, point);
}
