/*
 * Turns a static control into a clickable link that paints its own text and underline. A press
 * takes the capture, and a release inside the control opens the stored address, if there is one,
 * and then sends the parent a click command. Opening goes through one opener function shared by
 * the links of the process, which SetLinkOpener can replace. Hovering changes the colour and
 * brings out the underline.
 */
#include "platform/frameloom/CSkinHyperLink.h"

#include <algorithm>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/WinShell.h"

namespace {

bool OpenInBrowser(LPCTSTR url) {
  // ShellExecute reports success with a value above 32; smaller values are error codes.
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

// This pointer is never null: it starts as OpenInBrowser, and SetLinkOpener puts that back when
// given null.
CSkinHyperLink::LinkOpener g_opener = &OpenInBrowser;

}  // namespace

BOOL CSkinHyperLink::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Without SS_NOTIFY a static control lets mouse messages pass through to the window below it.
  return CStatic::Create(text, style | SS_NOTIFY, rect, parent, id);
}

// An address that fails IsWebAddress gives false without reaching the opener.
bool CSkinHyperLink::OpenHyperLink(LPCTSTR url) { return IsWebAddress(url) && g_opener(url); }

CSkinHyperLink::LinkOpener CSkinHyperLink::SetLinkOpener(LinkOpener opener) {
  // The former opener is returned so that a caller can restore it later.
  const LinkOpener previous = g_opener;
  g_opener = opener ? opener : &OpenInBrowser;
  return previous;
}

void CSkinHyperLink::SetBackGroundColor(COLORREF color) {
  m_back = color;
  if (m_hWnd) Invalidate(TRUE);
}

void CSkinHyperLink::SetUnderLine(bool underline) {
  m_bUnderLine = underline;
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CSkinHyperLink::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinHyperLink::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_back == CLR_INVALID ? skin->GetBackColor() : m_back);
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) {
    COLORREF color = m_normal == CLR_INVALID ? skin->GetLinkColor() : m_normal;
    // Later tests override earlier ones: hover replaces the normal colour, and disabled replaces
    // both.
    if (m_bHovering) color = m_hover == CLR_INVALID ? skin->GetCaptionColor() : m_hover;
    if (!IsWindowEnabled()) color = skin->GetDisabledTextColor();
    HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetDefaultFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    CRect line = client;
    dc->DrawText(text, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The underline shows when set, and always while hovering.
    if (m_bUnderLine || m_bHovering) {
      const CSize extent = dc->GetTextExtent(text);
      // The centred text ends at (height + text height) / 2: a control 20 high with text 14 high
      // gets its line at 17. The min keeps the line on the last pixel row when the text is taller
      // than the control.
      const int y = std::min<int>(client.bottom - 1, (client.Height() + extent.cy) / 2);
      dc->FillSolidRect(client.left, y, std::min<int>(extent.cx, client.Width()), 1, color);
    }
    ::SelectObject(dc->m_hDC, oldFont);
  }
  ::EndPaint(m_hWnd, &paint);
}

void CSkinHyperLink::OnLButtonDown(UINT, CPoint) {
  m_bPressed = true;
  // With the capture held, a release outside the control still arrives here and can cancel the
  // click.
  SetCapture();
}

void CSkinHyperLink::OnLButtonUp(UINT, CPoint point) {
  // A release whose press began elsewhere is not a click on this link.
  if (!m_bPressed) return;
  m_bPressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return;
  if (!m_strUrl.IsEmpty()) OpenHyperLink(m_strUrl);
  // The parent may destroy this window while handling the click.
  HWND parent = ::GetParent(m_hWnd);
  // The parent hears of the click in the form a button would use, whether or not an address was
  // opened. No member is touched after this call.
  if (parent)
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CSkinHyperLink::OnMouseMove(UINT flags, CPoint point) {
  // Leave tracking lasts for one leave, so it is requested again whenever the mouse enters.
  if (!m_bHovering) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bHovering = true;
    Invalidate(FALSE);
  }
  CStatic::OnMouseMove(flags, point);
}

void CSkinHyperLink::OnMouseLeave() {
  m_bHovering = false;
  Invalidate(FALSE);
  CStatic::OnMouseLeave();
}

// Returning TRUE stops further cursor handling, which could replace the hand.
BOOL CSkinHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  return TRUE;
}
