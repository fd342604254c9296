/*
 * Makes a random digit code, renders it into a cached picture and compares typed text with it.
 * RandValidateCode changes code and picture together and repaints at once, while painting merely
 * copies the picture. The code array has no terminating zero, so its users pass or count
 * CODE_LENGTH.
 */
#include "lobby/shell/CWndValidateCode.h"

#include <cstdlib>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CFont.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/ControlProbe.h"

namespace {

constexpr COLORREF FRAME_SHADOW = RGB(125, 125, 125);
constexpr int DIGIT_HEIGHT = -14;
constexpr int DIGIT_WEIGHT = 800;

}  // namespace

void CWndValidateCode::RandValidateCode() {
  for (TCHAR& digit : m_szValidateCode) digit = TCHAR(u'0' + std::rand() % 10);
  // Without a window there is no size to draw for, but the new code already counts for
  // CheckValidateCode.
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  RenderCodeImage(client.Width(), client.Height());
  Invalidate(FALSE);
  UpdateWindow();
}

LRESULT CWndValidateCode::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CStatic::WindowProc(message, wParam, lParam);
  reinterpret_cast<ProbeRows*>(lParam)->push_back({u"code", std::u16string(m_szValidateCode, CODE_LENGTH)});
  return TRUE;
}

bool CWndValidateCode::CheckValidateCode(LPCTSTR pszValidateCode) const {
  if (pszValidateCode == nullptr) return false;
  // The zero test ends a short text before anything past its end is read: "12" fails at index 2. A
  // longer text fails at the final check. Before the first code the array is all zeros, and no
  // text matches.
  for (int i = 0; i < CODE_LENGTH; ++i)
    if (pszValidateCode[i] == 0 || pszValidateCode[i] != m_szValidateCode[i]) return false;
  return pszValidateCode[CODE_LENGTH] == 0;
}

void CWndValidateCode::RenderCodeImage(int width, int height) {
  m_ImageCode.Destroy();
  // Without a size the picture stays null, and OnPaint fills the area with the skin's back colour.
  if (width <= 0 || height <= 0 || !m_ImageCode.Create(width, height, 32)) return;
  CDC image;
  image.Attach(m_ImageCode.GetDC());
  CDC* dc = &image;
  dc->FillSolidRect(1, 1, width - 2, height - 2, RGB(255, 255, 255));
  dc->Draw3dRect(0, 0, width, height, RGB(255, 255, 255), FRAME_SHADOW);
  // Colours every second pixel both ways inside the frame, before the text, so the digits lie on
  // top.
  for (int x = 1; x < width - 1; x += 2) {
    for (int y = 1; y < height - 1; y += 2) {
      const BYTE blue = BYTE(std::rand() % 255);
      const BYTE green = BYTE(std::rand() % 255);
      const BYTE red = BYTE(std::rand() % 255);
      dc->SetPixel(x, y, RGB(red, green, blue));
    }
  }
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkMode(TRANSPARENT);
  // Rounds down: a width of 70 gives cells of 17 and leaves 2 pixels at the right.
  const int cell = width / CODE_LENGTH;
  const HFONT skinFont = CSkinResourceManager::GetInstance()->GetDefaultFont();
  for (int i = 0; i < CODE_LENGTH; ++i) {
    // The font lives for one digit. The skin font is selected again before it is destroyed, as GDI
    // can't delete a font still in use by a DC.
    CFont font;
    font.CreateFont(DIGIT_HEIGHT, 0, 0, 0, DIGIT_WEIGHT, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS,
                    CLIP_STROKE_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, TEXT("宋体"));
    dc->SelectObject(&font);
    CRect box(i * cell, 0, i * cell + cell, height);
    dc->DrawText(&m_szValidateCode[i], 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc->GetSafeHdc(), skinFont);
  }
  // Detached first, because the DC is the picture's to release.
  image.Detach();
  m_ImageCode.ReleaseDC();
}

// Nothing is erased, since OnPaint covers the area itself; this avoids flicker.
BOOL CWndValidateCode::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndValidateCode::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  if (m_ImageCode.IsNull()) {
    paint.FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
    return;
  }
  m_ImageCode.BitBlt(paint.GetSafeHdc(), 0, 0);
}
