#include "lobby/base/CPlazaViewItem.h"

#include "lobby/base/CWndViewItemCtrl.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/WinShell.h"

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
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id))
    return FALSE;
  m_bInitDialog = 1;
  return TRUE;
}

void CPlazaViewItem::Navigate(LPCTSTR url) {
  m_strBrowseAddress = url != nullptr ? url : u"";
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CPlazaViewItem::SetBorderColor(COLORREF color) {
  m_crBorder = color;
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

bool CPlazaViewItem::OpenInBrowser() const {
  if (!IsWebAddress(m_strBrowseAddress))
    return false;
  return reinterpret_cast<INT_PTR>(ShellExecuteW(m_hWnd, u"open", m_strBrowseAddress, nullptr, nullptr,
                                                 SW_SHOWNORMAL)) > 32;
}

BOOL CPlazaViewItem::OnEraseBkgnd(CDC*) { return TRUE; }

void CPlazaViewItem::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(246, 241, 228));
  dc.FillSolidRect(client.left, client.top, client.Width(), 1, RGB(180, 160, 120));
  if (CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance())
    tabs->DrawActiveLine(this, &dc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(40, 40, 40));
  CRect line(client.left + 20, client.top + 24, client.right - 20, client.top + 48);
  dc.DrawText(CString(u"网页无法嵌入此窗口，点击在浏览器中打开："), &line, DT_LEFT | DT_SINGLELINE);
  line.OffsetRect(0, 28);
  dc.SetTextColor(RGB(20, 60, 160));
  dc.DrawText(m_strBrowseAddress.IsEmpty() ? CString(u"（未设置网站地址）") : m_strBrowseAddress, &line,
              DT_LEFT | DT_SINGLELINE);
  if (m_crBorder != CLR_INVALID)
    dc.Draw3dRect(&client, m_crBorder, m_crBorder);
}

void CPlazaViewItem::OnLButtonUp(UINT, CPoint) { OpenInBrowser(); }
