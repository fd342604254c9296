/*
 * Lets the user edit a logo and hands the result back as raw pixels. SetLogoPicture has to come
 * before the dialog opens, because OnInitDialog passes the stored picture to the editor just once.
 * Each change the editor reports invalidates the dialog, and OnDrawClientArea then draws the
 * preview from the editor itself. Only OnOK writes the edited picture back to m_cbLogoData, so
 * after a cancel GetLogoPicture still gives the starting one.
 */
#include "lobby/services/CDlgCustomLogo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lobby/services/IServiceHost.h"
#include "platform/facelore/CLogoItemView.h"
#include "platform/facelore/ILogoItemControl.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/win32/DibSection32.h"

CDlgCustomLogo::CDlgCustomLogo() : CSkinDialog(IDD_CUSTOM_LOGO) {}

CDlgCustomLogo::~CDlgCustomLogo() = default;

// Reads CUSTOM_LOGO_BYTES from pixels, so the caller must supply a whole picture. Null leaves the
// size at its old value; while that is 0, the editor is given no picture.
void CDlgCustomLogo::SetLogoPicture(const DWORD* pixels) {
  if (!pixels) return;
  std::memcpy(m_cbLogoData, pixels, CUSTOM_LOGO_BYTES);
  m_dwLogoSize = CUSTOM_LOGO_INFO_SIZE;
}

void CDlgCustomLogo::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btOK);
  DDX_Control(dx, IDCANCEL, m_btCancel);
  DDX_Control(dx, IDC_CUSTOM_LOGO_TAB, m_TabControl);
}

BOOL CDlgCustomLogo::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(TEXT("更换社徽"));
  CRect client;
  GetClientRect(&client);
  m_TabControl.SetItemSize(CSize(150, 25));
  m_TabControl.InsertItem(0, TEXT(" 自定义社徽 "));
  m_LogoEditor.SetImageEditorEvent(this);
  // The editor sits below the 25-pixel tab and leaves one pixel of the tab control free: for a
  // client 580 wide, the control is 460 wide and the editor spans 1 to 459.
  m_LogoEditor.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                      CRect(1, 27, 1 + client.Width() - 122, 27 + client.Height() - 113), &m_TabControl,
                      IDC_CUSTOM_LOGO_EDITOR);
  if (m_dwLogoSize == CUSTOM_LOGO_INFO_SIZE) m_LogoEditor.SetEditImage(reinterpret_cast<const DWORD*>(m_cbLogoData));
  m_LogoEditor.ShowWindow(SW_SHOW);
  m_LogoEditor.SetFocus();
  m_TabControl.SetWindowPos(nullptr, 10, 40, client.Width() - 120, client.Height() - 85, SWP_NOZORDER);
  CRect button;
  m_btOK.GetWindowRect(&button);
  m_btOK.SetWindowPos(nullptr, client.Width() / 2 - 120, client.Height() - 32, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btCancel.SetWindowPos(nullptr, client.Width() / 2 + 60, client.Height() - 32, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // FALSE keeps the focus on the editor, where it was set above.
  return FALSE;
}

void CDlgCustomLogo::OnEventImageChanged() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CDlgCustomLogo::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  // The preview stands from the start: the picture being drawn, also for
  // a first logo, else the shield the society shows now.
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  ::SelectObject(pDC->m_hDC, CSkinResourceManager::GetInstance()->GetDefaultFont());
  pDC->TextOut(nWidth - 95, 88, TEXT("预览："));
  IServiceHost* host = IServiceHost::GetInstance();
  ILogoItemControl* logos = host != nullptr ? host->GetLogoItemControl() : nullptr;
  if (logos != nullptr) logos->DrawLogoItemFrame(pDC, nWidth - 80, 112);
  // The editor is asked first even without a host, so only the fallback logo depends on logos.
  if (!m_LogoEditor.DrawEditImage(pDC, nWidth - 80, 112, CLogoItemView::LOGO_CX, CLogoItemView::LOGO_CY) && logos != nullptr)
    logos->DrawSystemLogo(pDC, nWidth - 80, 112, 0);
}

void CDlgCustomLogo::OnOK() {
  constexpr int size = CUSTOM_PICTURE_SIZE;
  void* bits = nullptr;
  const HBITMAP picture = CreateDibSection32(size, size, &bits);
  if (!picture || !bits) {
    std::fputs("Out of memory: the logo picture cannot be made.\n", stderr);
    std::abort();
  }
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  const HGDIOBJ old = ::SelectObject(memory.m_hDC, picture);
  // Pixels the editor does not draw stay black.
  memory.FillSolidRect(0, 0, size, size, RGB(0, 0, 0));
  m_LogoEditor.DrawEditImage(&memory, 0, 0, size, size);
  ::SelectObject(memory.m_hDC, old);
  const auto* rows = static_cast<const BYTE*>(bits);
  constexpr int rowBytes = size * 4;
  // The bitmap's rows run from the bottom, the stored logo's from the top: row 0 is copied from
  // row size - 1.
  for (int row = 0; row < size; ++row) {
    std::memcpy(m_cbLogoData + row * rowBytes, rows + (size - 1 - row) * rowBytes, rowBytes);
  }
  ::DeleteObject(picture);
  m_dwLogoSize = CUSTOM_LOGO_INFO_SIZE;
  EndDialog(IDOK);
}
