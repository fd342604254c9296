/*
 * Colours a standard edit control and paints a frame over it, leaving text, caret and selection to
 * the control. OnChildNotify answers the colour query with the current text colour, back colour
 * and brush; OnPaint lets the control paint first and then calls the virtual DrawOverlay. The
 * GetCurrent functions choose between the two colour sets, with CLR_INVALID falling back to a
 * default. Hover and focus flags decide whether the frame is lit, so their handlers repaint.
 */
#include "platform/frameloom/CSkinEdit.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CClientDC.h"

CSkinEdit::CSkinEdit() = default;

CSkinEdit::~CSkinEdit() {
  // The edit owns the cached brush; the system does not free a brush returned for a colour query.
  if (m_backBrush) ::DeleteObject(m_backBrush);
}

void CSkinEdit::SetEnableColor(COLORREF text, COLORREF back, COLORREF border) {
  m_enable = {text, back, border};
  if (m_hWnd) Invalidate(TRUE);
}

void CSkinEdit::SetDisableColor(COLORREF text, COLORREF back, COLORREF border) {
  m_disable = {text, back, border};
  if (m_hWnd) Invalidate(TRUE);
}

void CSkinEdit::SetDrawBorder(bool draw) {
  m_bDrawBorder = draw;
  if (m_hWnd) Invalidate(TRUE);
}

COLORREF CSkinEdit::GetCurrentTextColor() const {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  if (!IsWindowEnabled()) return m_disable.text == CLR_INVALID ? skin->GetDisabledTextColor() : m_disable.text;
  return m_enable.text == CLR_INVALID ? skin->GetTextColor() : m_enable.text;
}

COLORREF CSkinEdit::GetCurrentBackColor() const {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  // A read-only edit takes the disabled background but keeps the enabled text and border colours.
  const bool fixed = !IsWindowEnabled() || (GetStyle() & ES_READONLY);
  if (fixed) return m_disable.back == CLR_INVALID ? skin->GetBackColor() : m_disable.back;
  return m_enable.back == CLR_INVALID ? RGB(255, 255, 255) : m_enable.back;
}

COLORREF CSkinEdit::GetCurrentBorderColor() const {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  if (!IsWindowEnabled()) return m_disable.border == CLR_INVALID ? skin->GetEditBorderColor() : m_disable.border;
  // A border colour set by the caller stays the same whether the edit is lit or not; the highlight
  // belongs to the skin's default.
  if (m_enable.border != CLR_INVALID) return m_enable.border;
  return IsLit() ? skin->GetCaptionColor() : skin->GetEditBorderColor();
}

BOOL CSkinEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Disabled and read-only edits ask through WM_CTLCOLORSTATIC, so both messages are handled.
  if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
    return CEdit::OnChildNotify(message, wParam, lParam, result);
  HDC dc = reinterpret_cast<HDC>(wParam);
  const COLORREF back = GetCurrentBackColor();
  ::SetTextColor(dc, GetCurrentTextColor());
  ::SetBkColor(dc, back);
  // The control paints with the brush after this call returns, so it is kept in a member and
  // rebuilt when the colour changes.
  if (!m_backBrush || m_brushColor != back) {
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(back);
    m_brushColor = back;
  }
  *result = reinterpret_cast<LRESULT>(m_backBrush);
  return TRUE;
}

void CSkinEdit::OnPaint() {
  // The control's own painting validates the update region, so the overlay then needs a client DC
  // instead of a paint DC.
  Default();
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  DrawOverlay(&dc, client);
}

void CSkinEdit::DrawOverlay(CDC* dc, const CRect& client) {
  // Without a skin frame the edit's own border, if any, is painted over.
  const COLORREF frame = m_bDrawBorder ? GetCurrentBorderColor() : GetCurrentBackColor();
  dc->Draw3dRect(&client, frame, frame);
}

void CSkinEdit::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bHovering) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bHovering = true;
    Invalidate(FALSE);
  }
  CEdit::OnMouseMove(flags, point);
}

void CSkinEdit::OnMouseLeave() {
  m_bHovering = false;
  Invalidate(FALSE);
  CEdit::OnMouseLeave();
}

void CSkinEdit::OnSetFocus(CWnd* oldWnd) {
  m_bFocused = true;
  CEdit::OnSetFocus(oldWnd);
  Invalidate(FALSE);
}

void CSkinEdit::OnKillFocus(CWnd* newWnd) {
  m_bFocused = false;
  CEdit::OnKillFocus(newWnd);
  Invalidate(FALSE);
}
