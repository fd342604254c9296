/*
 * Edits a colour as three number fields and repaints a sample while they change. m_crColor is the
 * shared state: OnInitDialog spreads it over the fields, OnCommand replaces it when all three can
 * be read, and the drawing uses it. Typing changes it at once, so after a cancel GetColor may
 * differ from the starting colour and callers must check the dialog's answer.
 */
#include "lobby/room/CDlgChatColor.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/win32/WinControls.h"

namespace {

constexpr UINT kParts[3] = {IDC_CHAT_COLOR_RED, IDC_CHAT_COLOR_GREEN, IDC_CHAT_COLOR_BLUE};
constexpr RECT kSample = {130, 40, 210, 110};

} // namespace

CDlgChatColor::CDlgChatColor(COLORREF color, CWnd* parent) : CSkinDialog(IDD_CHAT_COLOR, parent), m_crColor(color) {}

CDlgChatColor::~CDlgChatColor() = default;

BOOL CDlgChatColor::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  m_btOK.SubclassDlgItem(IDOK, this);
  m_btCancel.SubclassDlgItem(IDCANCEL, this);
  const BYTE parts[3] = {GetRValue(m_crColor), GetGValue(m_crColor), GetBValue(m_crColor)};
  for (int i = 0; i < 3; ++i) {
    SendDlgItemMessage(int(kParts[i]), EM_LIMITTEXT, 3, 0);
    // Setting the text raises EN_CHANGE, so OnCommand can run before the later fields are filled;
    // the parts were copied beforehand and are not affected.
    SetDlgItemInt(int(kParts[i]), parts[i], FALSE);
  }
  return TRUE;
}

bool CDlgChatColor::ReadColor(COLORREF& color) const {
  BYTE parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    BOOL read = FALSE;
    const UINT value = GetDlgItemInt(int(kParts[i]), &read, FALSE);
    if (!read)
      return false;
    // 300 becomes 255; the cast alone would keep 300 - 256 = 44.
    parts[i] = BYTE(std::min<UINT>(value, 255));
  }
  color = RGB(parts[0], parts[1], parts[2]);
  return true;
}

BOOL CDlgChatColor::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_CHANGE) {
    COLORREF color = m_crColor;
    if (ReadColor(color)) {
      m_crColor = color;
      InvalidateRect(&kSample, FALSE);
    }
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgChatColor::OnOK() {
  // A failed read leaves m_crColor untouched and the dialog open.
  if (!ReadColor(m_crColor))
    return;
  CSkinDialog::OnOK();
}

void CDlgChatColor::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  pDC->FillSolidRect(&kSample, RGB(0, 0, 0));
  const CRect inside(kSample.left + 1, kSample.top + 1, kSample.right - 1, kSample.bottom - 1);
  pDC->FillSolidRect(&inside, m_crColor);
}
