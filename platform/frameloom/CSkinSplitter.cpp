/*
 * Puts the skin's look and a sink interface on top of a splitter window class that does the
 * dragging itself. Type and range are handed to that window as style bits and a message, while the
 * colour is kept here and used in OnPaint. When the window reports a finished move, OnChildNotify
 * turns the bar's place into parent coordinates and passes it to the sink. Commands from children
 * of the bar are sent on to its parent.
 */
#include "platform/frameloom/CSkinSplitter.h"

#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/CommCtrl.h"

BOOL CSkinSplitter::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The window is created after InitViewControls succeeds; if that fails, Create returns FALSE
  // without trying.
  return InitViewControls() && CWnd::CreateEx(0, WC_SPLITTER, u"", style, rect, parent, id);
}

void CSkinSplitter::SetSplitterType(int type) {
  if (type == kVertical) ModifyStyle(0, SPS_VERTICAL);
  else ModifyStyle(SPS_VERTICAL, 0);
  Invalidate(FALSE);
}

int CSkinSplitter::GetSplitterType() const { return (GetStyle() & SPS_VERTICAL) ? kVertical : kHorizontal; }

void CSkinSplitter::SetSplitterRange(int lowest, int highest) {
  // The range goes straight to the window and is not stored, so the bar must exist before this
  // call.
  SendMessage(SPM_SETRANGE, static_cast<WPARAM>(lowest), static_cast<LPARAM>(highest));
}

void CSkinSplitter::SetSplitterColor(double saturation, double lightness) {
  m_saturation = saturation;
  m_lightness = lightness;
  // The colour may be set before Create, because it is stored and picked up by the first paint.
  if (m_hWnd) Invalidate(FALSE);
}

COLORREF CSkinSplitter::GetSplitterColor() const {
  return CSkinRenderManager::GetInstance()->RenderColor(m_saturation, m_lightness);
}

void CSkinSplitter::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetSplitterColor());
  // A grip of three dots across the middle of the bar.
  const COLORREF grip = CSkinResourceManager::GetInstance()->GetBorderColor();
  const bool upright = GetSplitterType() == kVertical;
  const CPoint middle = client.CenterPoint();
  // Dots of 2 by 2 pixels stand 5 apart along the bar: with middle.y at 50 an upright bar has them
  // at 44, 49 and 54.
  for (int i = -1; i <= 1; ++i) {
    const int x = upright ? middle.x - 1 : middle.x + 5 * i - 1;
    const int y = upright ? middle.y + 5 * i - 1 : middle.y - 1;
    dc->FillSolidRect(x, y, 2, 2, grip);
  }
  ::EndPaint(m_hWnd, &paint);
}

BOOL CSkinSplitter::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CWnd::OnChildNotify(message, wParam, lParam, result);
  const auto* notify = reinterpret_cast<const NMSPLITTER*>(lParam);
  // FALSE lets the parent go on to handle the notification itself, with or without a sink.
  if (notify->hdr.code != SPN_MOVED || !m_sink) return FALSE;
  CRect rect;
  // The window rectangle is in screen coordinates, but the sink is promised the parent's client
  // coordinates.
  GetWindowRect(&rect);
  GetParent()->ScreenToClient(&rect);
  m_sink->OnSplitterEvent(static_cast<UINT>(GetDlgCtrlID()), rect.left, rect.top);
  return FALSE;
}

BOOL CSkinSplitter::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return FALSE;
  ::SendMessage(parent, WM_COMMAND, wParam, lParam);
  // The command counts as handled once a parent exists, whatever the parent answered.
  return TRUE;
}
