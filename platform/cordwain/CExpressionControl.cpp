/*
 * ShowExpression rebuilds the picture list from the catalogue, sizes the pop-up to the grid and
 * takes the focus, so that Escape and the loss of activation reach it. OnPaint and HitExpression
 * share one layout: a 1-pixel frame, then square cells filled row by row. A click becomes a
 * catalogue index, and its expression goes to the sink of the latest ShowExpression call, which
 * must outlive the shown picker.
 */
#include "platform/cordwain/CExpressionControl.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CPaintDC.h"

CExpressionControl::~CExpressionControl() {
  if (m_hWnd != nullptr)
    DestroyWindow();
}

void CExpressionControl::LoadPictures() {
  m_Pictures.clear();
  const CExpressionManager* catalogue = CExpressionManager::m_pExpressionManager;
  for (int i = 0; catalogue != nullptr && i < catalogue->GetExpressionCount(); ++i) {
    auto picture = std::make_unique<CImage>();
    // A picture that fails to load stays as a null entry, so positions in m_Pictures keep matching
    // the catalogue's indexes.
    if (FAILED(picture->Load(catalogue->GetExpressionItem(WORD(i))->GetPath())))
      picture.reset();
    m_Pictures.push_back(std::move(picture));
  }
}

bool CExpressionControl::ShowExpression(CWnd* parent, int x, int y, IExpressionSink* sink) {
  m_pSink = sink;
  LoadPictures();
  // Ten pictures give 8 columns and (10 + 7) / 8 = 2 rows, so 226 by 58 pixels with the frame; an
  // empty catalogue still gets one blank cell.
  const int count = std::max<int>(int(m_Pictures.size()), 1);
  const int columns = std::min(count, COLUMNS);
  const int rows = (count + COLUMNS - 1) / COLUMNS;
  const int width = columns * CELL_SIZE + 2, height = rows * CELL_SIZE + 2;
  if (m_hWnd == nullptr &&
      !CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, width, height), parent, 0))
    return false;
  SetWindowPos(nullptr, x, y - height, width, height, SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  SetFocus();
  Invalidate();
  return true;
}

int CExpressionControl::HitExpression(CPoint point) const {
  if (point.x < 1 || point.y < 1)
    return -1;
  const int column = (point.x - 1) / CELL_SIZE, row = (point.y - 1) / CELL_SIZE;
  // With 8 columns the right frame pixel, x = 225, gives column 8, which would otherwise count as
  // the first cell of the next row.
  if (column >= COLUMNS)
    return -1;
  const int index = row * COLUMNS + column;
  return index < int(m_Pictures.size()) ? index : -1;
}

BOOL CExpressionControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CExpressionControl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  dc.FillSolidRect(0, 0, client.Width(), 1, RGB(120, 140, 160));
  dc.FillSolidRect(0, client.Height() - 1, client.Width(), 1, RGB(120, 140, 160));
  dc.FillSolidRect(0, 0, 1, client.Height(), RGB(120, 140, 160));
  dc.FillSolidRect(client.Width() - 1, 0, 1, client.Height(), RGB(120, 140, 160));
  for (std::size_t i = 0; i < m_Pictures.size(); ++i) {
    const int left = 1 + int(i % COLUMNS) * CELL_SIZE, top = 1 + int(i / COLUMNS) * CELL_SIZE;
    const CImage* picture = m_Pictures[i].get();
    if (picture == nullptr)
      continue;
    const int w = std::min(picture->GetWidth(), CELL_SIZE - 4), h = std::min(picture->GetHeight(), CELL_SIZE - 4);
    picture->Draw(dc, left + (CELL_SIZE - w) / 2, top + (CELL_SIZE - h) / 2, w, h);
  }
}

void CExpressionControl::OnLButtonUp(UINT, CPoint point) {
  const int index = HitExpression(point);
  // Hidden before the sink is called, so the picker is already out of the way of whatever the sink
  // does.
  ShowWindow(SW_HIDE);
  const CExpressionManager* catalogue = CExpressionManager::m_pExpressionManager;
  if (index >= 0 && m_pSink != nullptr && catalogue != nullptr)
    if (const CExpression* expression = catalogue->GetExpressionItem(WORD(index)))
      m_pSink->OnExpressionSelect(expression, 0);
}

void CExpressionControl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_ESCAPE) {
    ShowWindow(SW_HIDE);
    return;
  }
  CWnd::OnKeyDown(key, repeat, flags);
}

void CExpressionControl::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(state, other, minimized);
  // The low word of WM_ACTIVATE's wParam is 0 when the window loses activation.
  if (state == 0)
    ShowWindow(SW_HIDE);
}
